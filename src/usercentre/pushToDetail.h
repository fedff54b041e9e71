#pragma once

// What the profile page's view asks of its screen: open the page of a row.
class pushToDetail
{
public:
    virtual ~pushToDetail() = default;
    // Opens the page of row `type` (0 avatar, 1 to 4 the field editors, 5 address, 6 password, 7 phone).
    virtual void pushWithType(int type) = 0;
};
