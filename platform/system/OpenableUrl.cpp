// The address check of DesktopSystem::openUrl, shared by the desktop and the browser forms.
#include "platform/system/DesktopSystem.h"

#include <algorithm>

namespace ilavi {

namespace {

// Only `s` is folded to lower case, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool DesktopSystem::isOpenableUrl(std::string_view url) {
    size_t schemeLength = 0;
    for (std::string_view scheme : {"http://", "https://", "file://"}) {
        if (startsWithNoCase(url, scheme)) schemeLength = scheme.size();
    }
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // character.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

}  // namespace ilavi
