// A tree made to break both source checks; never compiled.
#pragma once
inline constexpr int EndOfFile = 6501;
