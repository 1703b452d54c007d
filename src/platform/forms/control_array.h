// Control arrays: a fixed, numbered set of controls of one kind whose events all
// reach one handler, which receives the element's index first.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

namespace platform::forms {

template <class Control> class ControlArray {
public:
    ControlArray() = default;

    Control& Add(std::unique_ptr<Control> control)
    {
        items.push_back(std::move(control));
        return *items.back();
    }
    int Count() const { return int(items.size()); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    Control& operator[](int index) { return *items.at(size_t(index)); }
    const Control& operator[](int index) const { return *items.at(size_t(index)); }

    // Binds one event of every element to handler(index, event arguments...).
    template <class Signal, class Handler> void Connect(Signal signal, Handler handler)
    {
        for (int i = 0; i < Count(); ++i) {
            Control* control = items[size_t(i)].get();
            QObject::connect(control, signal, control, [handler, i](auto&&... args) { handler(i, args...); });
        }
    }

private:
    std::vector<std::unique_ptr<Control>> items;
};

} // namespace platform::forms
