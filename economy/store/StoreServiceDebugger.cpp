/*
 * Adds debug options that drive the store through the service's public Open and Close, so the
 * purchase readiness check still applies. Each action asks for the service when it runs, not when
 * it is added, and does nothing without one.
 */
#include "economy/store/StoreServiceDebugger.h"

namespace Quillmoor::Fablegrove::Store {

void StoreServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    AddOption(Action([this] {
                  if (Service()) {
                      Service()->Open(StoreCategoryType::Energy);
                  }
              }),
              "Open energy store");
    AddOption(Action([this] {
                  if (Service()) {
                      Service()->Open(StoreCategoryType::Hard);
                  }
              }),
              "Open hard store");
    AddOption(Action([this] {
                  if (Service()) {
                      Service()->Close();
                  }
              }),
              "Close store");
}

} // namespace Quillmoor::Fablegrove::Store
