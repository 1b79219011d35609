// The consent document the game reads at start ("consentConfigEndpoint"), so a game pointed at this server
// does not wait on an unreachable document host. The question is never asked here.
#include "tools/localserver/resources/Resources.h"

namespace Fablegrove::LocalServer {

void AddConsentResources(ResourceSetup& setup) {
    setup.router.Add("GET", "consent.json", Access::Anyone,
                     [](Call&) { return Reply::Ok(Json{{"consentOnAndroid", false}}); });
}

} // namespace Fablegrove::LocalServer
