#pragma once

class QWidget;

// What a filter drop-down tells its owner: a choice was made, or it was dismissed.
class ScreenViewProtocol
{
public:
    virtual ~ScreenViewProtocol() = default;
    // The user chose a row of the drop-down `view`.
    virtual void screenViewDidSelected(QWidget *view) = 0;
    // The user tapped the dimmed part of the drop-down `view`.
    virtual void screenViewDidCancel(QWidget *view) = 0;
};
