/*
 * Keeps the registered pay-page maker in a function-local static; make calls it, or gives nullptr
 * while none is set.
 */
#include "core/QVH5PayPage.h"

namespace {
QVH5PayPage::Maker &maker()
{
    static QVH5PayPage::Maker m;
    return m;
}
} // namespace

void QVH5PayPage::setMaker(Maker m)
{
    maker() = std::move(m);
}

QVH5PayPage *QVH5PayPage::make()
{
    return maker() ? maker()() : nullptr;
}
