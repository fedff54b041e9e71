#pragma once

#include <QString>

class TextView;

// What a text view asks and tells the screen that edits it. Every change the user makes (typing,
// the return key, pasting, an input method's text, deleting) is put to the delegate before it is
// made; a refused change leaves the text as it was. Changes made by code are not asked about.
class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;

    // Whether `replacement` may take the place of the `length` UTF-16 units at `location` (a
    // deletion has an empty replacement; the return key's is "\n"). Allowed by default.
    virtual bool textViewShouldChangeTextInRange(TextView *textView, int location, int length, const QString &replacement);
    // The user changed the text, or the text an input method is composing.
    virtual void textViewDidChange(TextView *textView);
};
