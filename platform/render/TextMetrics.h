// How wide a line of text is: the backend that draws text answers, so layout matches pixels.
// Without a backend a fixed estimate is used (headless tests need no fonts).
#pragma once

#include <string>

namespace ilavi {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in pixels of one line of UTF-8 text at this pixel size.
    virtual float width(const std::string& utf8, float size, bool bold) const;
    // Distance between baselines of two lines at this pixel size.
    virtual float lineHeight(float size) const { return size * 1.17f; }

    // The fixed estimate used when no backend has installed its own (Scene::setTextMetrics).
    static const TextMetrics& estimate();
};

}  // namespace ilavi
