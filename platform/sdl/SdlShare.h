// The device's share service: SDL's clipboard on a desktop; in a browser the page's share
// sheet (Web Share) where there is one and it may be used, else the clipboard, through the
// Clipboard API or, on a page that is no secure context, a hidden text box copied from.
#pragma once

#include "platform/system/ShareService.h"

namespace ilavi {

class SdlShare : public ShareService {
public:
    void share(const std::string& text) override;
    ShareOutcome outcome() override;
    std::string pageAddress() const override;

private:
    ShareOutcome outcome_ = ShareOutcome::Waiting;  // the desktop's clipboard answers at once
};

}  // namespace ilavi
