// Cleaning names, their keys and how they stand in a notice, with ICU's
// character properties, normalisation and confusable skeletons.
#include "network/user_names.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>

#include <memory>

namespace network {

namespace {

const QChar FirstStrongIsolate(0x2068);
const QChar PopDirectionalIsolate(0x2069);

// Characters that are never drawn but change what is around them: they break
// a row, steer direction or hide between letters.
bool Unseen(char32_t code)
{
    switch (u_charType(UChar32(code))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return true;
    default:
        return false;
    }
}

QString WithoutUnseen(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        char32_t code = text.at(at).unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(code) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
            length = 2;
        }
        if (!Unseen(code))
            kept.append(QStringView(text).sliced(at, length));
        at += length;
    }
    return kept;
}

struct SpoofCheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

const USpoofChecker* Checker()
{
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCheckerClose> opened(uspoof_open(&status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    return checker.get();
}

const UNormalizer2* CaseFold()
{
    static const UNormalizer2* fold = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* instance = unorm2_getNFKCCasefoldInstance(&status);
        return U_SUCCESS(status) ? instance : nullptr;
    }();
    return fold;
}

const UChar* Units(const QString& text)
{
    return reinterpret_cast<const UChar*>(text.utf16());
}

// Empty when ICU cannot give the form: such a name then matches nothing by it.
QString Folded(const QString& text)
{
    const UNormalizer2* fold = CaseFold();
    if (!fold || text.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unorm2_normalize(fold, Units(text), int32_t(text.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    QString folded(length, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    unorm2_normalize(fold, Units(text), int32_t(text.size()), reinterpret_cast<UChar*>(folded.data()), length, &status);
    return U_SUCCESS(status) ? folded : QString();
}

QString Skeleton(const QString& text)
{
    const USpoofChecker* checker = Checker();
    if (!checker || text.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uspoof_getSkeleton(checker, 0, Units(text), int32_t(text.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    QString skeleton(length, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(
        checker, 0, Units(text), int32_t(text.size()), reinterpret_cast<UChar*>(skeleton.data()), length, &status);
    return U_SUCCESS(status) ? skeleton : QString();
}

} // namespace

QString CleanName(const QString& name)
{
    return WithoutUnseen(name).trimmed();
}

bool DrawsNothing(const QString& name)
{
    for (qsizetype at = 0; at < name.size(); ++at) {
        char32_t code = name.at(at).unicode();
        if (QChar::isHighSurrogate(code) && at + 1 < name.size() && name.at(at + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name.at(at), name.at(at + 1));
            ++at;
        }
        const UChar32 c = UChar32(code);
        if (u_isgraph(c) && !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)
            && !u_hasBinaryProperty(c, UCHAR_WHITE_SPACE))
            return false;
    }
    return true;
}

NameKey KeyOfName(const QString& name)
{
    const QString clean = CleanName(name);
    if (DrawsNothing(clean))
        return {};
    // Folding first makes "ß" and "ss" one; the skeleton first keeps "I" apart
    // from "i", as it looks like "l". The last skeleton maps what folding made.
    return { Skeleton(Folded(clean)), Skeleton(Folded(Skeleton(clean))) };
}

QString ShownName(const QString& name)
{
    const QString shown = WithoutUnseen(name);
    if (shown.isEmpty())
        return shown;
    return FirstStrongIsolate + shown + PopDirectionalIsolate;
}

} // namespace network
