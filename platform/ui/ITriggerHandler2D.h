#pragma once

namespace Platform::Ui {

class Collider2D;

// Implemented by components on an object with a collider: told when another collider starts or stops
// overlapping it while one of the two is a trigger. `other` is the collider on the other object.
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

} // namespace Platform::Ui
