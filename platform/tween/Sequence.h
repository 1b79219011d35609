#pragma once

#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace Platform::Tween {

// A tween made of tweens and callbacks placed on one timeline. Its children stop being driven on their
// own and follow the sequence; controlling the sequence (pause, complete, kill, loops, easing, time
// scale) controls them all. Contents are fixed once the sequence has started.
//
//   Append   after everything added so far
//   Join     at the same time as the previous Append (or the previous Insert)
//   Insert   at a given time
class Sequence final : public Tween {
public:
    using Ptr = std::shared_ptr<Sequence>;

    Sequence();

    Ptr Append(TweenPtr tween);
    Ptr Join(TweenPtr tween);
    Ptr Insert(float atSeconds, TweenPtr tween);
    Ptr AppendInterval(float seconds);
    Ptr AppendCallback(Callback callback);
    Ptr InsertCallback(float atSeconds, Callback callback);

    std::size_t ChildCount() const noexcept { return _items.size(); }

protected:
    void Apply(float easedProgress) override;
    void StartValues() override {}
    void LoopRestarted() override;
    void KillChildren(bool runCallbacks) override;
    void AbandonChildren() override;

private:
    struct Item {
        TweenPtr tween;
        Callback callback;
        double at = 0.0;
        bool fired = false;
    };

    Ptr Self();
    void CheckOpen() const;
    void Place(double at, TweenPtr tween);

    std::vector<Item> _items;
    double _end = 0.0;
    double _lastStart = 0.0;
    double _position = 0.0;
};

using SequencePtr = std::shared_ptr<Sequence>;

} // namespace Platform::Tween
