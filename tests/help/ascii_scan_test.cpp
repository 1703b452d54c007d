// The byte-level preparation and word count against the plain rules they stand
// for, on texts built to put the special characters and the hits at every place
// of a sixteen-byte block, and at the very end of the text.
#include "help/ascii_scan.h"
#include "help/page_index.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace help;

namespace {

// Runs the byte routine into a buffer twice the text's size, then cuts the buffer to the length it
// returns. The output can be longer than the input: in "cut_entity" a lone '&' becomes "&&".
std::string Prepared(const std::string& text)
{
    std::string out(text.size() * 2, '\0');
    out.resize(size_t(PrepareAsciiBytes(text.data(), qsizetype(text.size()), out.data())));
    return out;
}

// The rule itself: MakeTitleListSafe, then lower case.
std::string PreparedByTheRule(const std::string& text)
{
    // fromLatin1 turns each byte into one character, so the rule sees exactly the bytes the byte
    // routine gets.
    return MakeTitleListSafe(QString::fromLatin1(text)).toLower().toStdString();
}

// Restarts each search one place after the last hit, so overlapping hits count: "aa" in "aaaa" is
// found at 0, 1 and 2, giving 3. An empty word gives 0 because of the empty check, not because of
// what find returns.
qint64 CountByFinding(const std::string& text, const std::string& word)
{
    qint64 hits = 0;
    for (size_t at = text.find(word); !word.empty() && at != std::string::npos; at = text.find(word, at + 1))
        ++hits;
    return hits;
}

// About one step in eight appends a whole piece, the others one character. Cutting to size at the
// end can leave a piece half written, such as "=\r" or "&am", as the text's last bytes.
std::string RandomText(std::mt19937& random, size_t size)
{
    // Few characters, so that words and the special sequences occur often.
    static const char alphabet[] = "aAbB&=\r\n;pmZz@[`";
    static const char* const pieces[] = { "&amp;", "=\r\n", "&amp", "=\r", "aaaa", "AbA" };
    // sizeof counts the array's ending null, so the top index is its size minus 2, the last real
    // character.
    std::uniform_int_distribution<int> pickChar(0, int(sizeof(alphabet)) - 2);
    std::uniform_int_distribution<int> pickPiece(0, int(std::size(pieces)) - 1);
    std::uniform_int_distribution<int> coin(0, 7);
    std::string text;
    while (text.size() < size)
        text += coin(random) == 0 ? std::string(pieces[pickPiece(random)]) : std::string(1, alphabet[pickChar(random)]);
    text.resize(size);
    return text;
}

TEST(AsciiScan, PreparationFollowsTheRuleAtEveryPlaceOfABlock)
{
    const struct {
        const char* name;
        std::string text;
        std::string prepared;
    } cases[] = {
        { "empty", "", "" },
        { "letters_only", "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcxyz @[`{", "abcdefghijklmnopqrstuvwxyz abcxyz @[`{" },
        { "entity_across_a_block_end", "0123456789abcd&amp;tail", "0123456789abcdandtail" },
        { "soft_break_at_the_end", "0123456789ABCDEF=\r\n", "0123456789abcdef" },
        { "cut_soft_break", "0123456789ABCDEF=\r", "0123456789abcdef=\r" },
        { "cut_entity", "0123456789ABCDEF&am", "0123456789abcdef&&am" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prepared(c.text), c.prepared) << c.name;
        EXPECT_EQ(PreparedByTheRule(c.text), c.prepared) << c.name;
    }
    // The fixed seed makes any failing size repeat on each run. Random texts have no written
    // answer, so only the two routes are compared with each other.
    std::mt19937 random(7);
    for (size_t size = 0; size < 200; ++size)
        for (int round = 0; round < 5; ++round) {
            const std::string text = RandomText(random, size);
            ASSERT_EQ(Prepared(text), PreparedByTheRule(text)) << "size " << size;
        }
}

TEST(AsciiScan, CountFindsEveryOverlappingOccurrence)
{
    const struct {
        const char* name;
        std::string text;
        std::string word;
        qint64 hits;
    } cases[] = {
        { "empty_word", "abc", "", 0 },
        { "word_longer_than_text", "ab", "abc", 0 },
        { "whole_text", "abc", "abc", 1 },
        { "overlapping", "aaaa", "aa", 3 },
        { "one_letter_in_a_long_text", std::string(40, 'a'), "a", 40 },
        { "hit_at_the_last_place", std::string(33, 'x') + "disk", "disk", 1 },
        { "hit_across_a_block_end", std::string(14, 'x') + "disk" + std::string(20, 'x'), "disk", 1 },
        { "first_and_last_match_only", std::string(20, 'x') + "dxxk" + std::string(20, 'x'), "disk", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountOccurrences(c.text, c.word), c.hits) << c.name;
    std::mt19937 random(11);
    const std::string words[] = { "a", "aa", "ab", "aba", "&&", "and", "abab", "b;p", "aaaaaaaaaaaaaaaaaaa" };
    for (size_t size = 0; size < 120; ++size)
        for (int round = 0; round < 5; ++round) {
            // Texts are prepared first, so the counted texts have the shape of prepared page
            // bytes. The nineteen-letter word is longer than many of the short texts.
            const std::string text = Prepared(RandomText(random, size));
            for (const std::string& word : words)
                ASSERT_EQ(CountOccurrences(text, word), CountByFinding(text, word))
                    << "size " << size << " word " << word;
        }
}

} // namespace
