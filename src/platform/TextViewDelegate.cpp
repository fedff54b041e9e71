/*
 * Default answers: every change is allowed, and a change notice is ignored.
 */
#include "platform/TextViewDelegate.h"

bool TextViewDelegate::textViewShouldChangeTextInRange(TextView *, int, int, const QString &)
{
    return true;
}

void TextViewDelegate::textViewDidChange(TextView *)
{
}
