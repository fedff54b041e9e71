#pragma once

class ViewController;

// The community web page (the web-page screen of page type 1) that the tab shell pushes and
// roots its fourth tab with.
namespace CommunityPage {

// A new community page.
ViewController *create();
// Whether `controller` is a community page made by create().
bool isCommunityPage(const ViewController *controller);

} // namespace CommunityPage
