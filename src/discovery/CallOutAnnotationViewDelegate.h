#pragma once

class CallOutAnnotationView;

// What a callout bubble tells the map component: it was tapped.
class CallOutAnnotationViewDelegate
{
public:
    virtual ~CallOutAnnotationViewDelegate() = default;
    // The bubble `view` was tapped; `isRight` when the tap lay in its right-hand 48 points.
    virtual void didSelectAnnotationView(CallOutAnnotationView *view, bool isRight) = 0;
};
