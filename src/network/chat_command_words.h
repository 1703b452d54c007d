// The chat commands: the language texts that are their command words.
#pragma once

#include <array>

namespace network {

inline constexpr int VoteYesWord = 264;
inline constexpr int VoteNoWord = 265;
inline constexpr int KickWord = 270;
inline constexpr int BanWord = 271;
inline constexpr int AddLinkWord = 282;
inline constexpr int RemoveLinkWord = 283;

// Every command a chat line can start with ("/" and the word), in any language.
inline constexpr std::array ChatCommandWords { VoteYesWord, VoteNoWord, KickWord, BanWord, AddLinkWord, RemoveLinkWord };

} // namespace network
