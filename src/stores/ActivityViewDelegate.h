#pragma once

// What the deal view asks of its page.
class ActivityViewDelegate
{
public:
    virtual ~ActivityViewDelegate() = default;

    // The user tapped the buy button.
    virtual void payNowAcion() = 0;
};
