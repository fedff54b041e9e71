#pragma once

#include <QString>

#include <optional>

// What the QR scanner screen tells its opener: the text read, or nothing when an album picture held no code.
class ScannerViewControllerDelegate
{
public:
    virtual ~ScannerViewControllerDelegate() = default;
    // Called once the scanner has left the navigation stack.
    virtual void didFinshedScanning(const std::optional<QString> &text) = 0;
};
