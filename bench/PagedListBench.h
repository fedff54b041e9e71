#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NavigationController;
class QJsonArray;
class PagedListController;
class TableView;

// What the paged-list benchmarks share: a local server that answers one list page by page, the
// figures of a list appended through its load-more footer and scrolled through frame by frame,
// and their print-out.

// The figures of one or more rounds.
struct PagedListFigures
{
    std::vector<double> appends;
    std::vector<double> clientParts;
    std::vector<double> frames;
    std::vector<double> scrollThrough;
    int mostWidgets = 0;
    int mostInView = 0;
    bool complete = true;
};

// A correct answer holding `list` as its page, as the server's text.
[[nodiscard]] std::string listAnswer(const QJsonArray &list);

// A local server on 127.0.0.1 answering GET `path` (under the API's base path) with
// `pageText(page)`, the request layer pointed at it and a bench user signed in; stops with it.
class LocalPageServer
{
public:
    // Starts serving and waits until it listens.
    LocalPageServer(const std::string &path, std::function<std::string(int page)> pageText);
    // Stops serving.
    ~LocalPageServer();

private:
    struct Serving;
    std::unique_ptr<Serving> m_serving;
};

// Waits for the first page of `list`, appends pages 2 to `pages` through `table`'s footer (each
// timed to its painted rows), checks that `rows` rows arrived, then scrolls through all of them a
// fifth of a screen a frame, each frame painted; what did not arrive marks the figures incomplete.
void measurePagedList(TableView *table, PagedListController *list, int pages, int rows, PagedListFigures &figures);

// Prints the figures of `runs` rounds of `rows` `noun` in `pages` pages of `pageSize`; false
// (after saying so) when they are incomplete.
bool printPagedListFigures(const char *noun, int rows, int pages, int pageSize, int runs, const PagedListFigures &figures);

// The list a round measures: its table and its paging.
struct PagedListUnderTest
{
    TableView *table = nullptr;
    PagedListController *list = nullptr;
};

// A paged-list benchmark's whole run, offscreen: `pageText` served for `path`, then rounds (the
// first argument, default 5), each in a fresh phone window where `open` pushes the list's screen
// onto the stack and gives its list, measured for `pages` pages of `pageSize`; the figures printed
// as `noun`. Gives the program's exit code.
int runPagedListBench(int argc, char **argv, const char *noun, const std::string &path, std::function<std::string(int page)> pageText,
                      int pages, int pageSize, const std::function<PagedListUnderTest(NavigationController *nav)> &open);
