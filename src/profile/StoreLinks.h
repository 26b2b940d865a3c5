// Addresses of the store listing and the social page (settings asset "Framework/Store").
#pragma once
#include <string>
#include <vector>

namespace sw {

struct StoreLinks {
    static constexpr const char* kAsset = "Framework/Store";

    // The store's web listing page; the package identifier is appended as the query value.
    std::string storePage = "https://play.google.com/store/apps/details?id=";
    // The package identifier of this game, opened by OpenStore().
    std::string appId = "com.spinwood.game";
    // The social app's page deep link and the web page used where that app is missing; the page
    // id is appended.
    std::string facebookAppPage = "fb://page/";
    std::string facebookWebPage = "https://www.facebook.com/";

    template <class F>
    static void fields(F& f) {
        f.add("storePage", &StoreLinks::storePage)
            .add("appId", &StoreLinks::appId)
            .add("facebookAppPage", &StoreLinks::facebookAppPage)
            .add("facebookWebPage", &StoreLinks::facebookWebPage);
    }
};

// `--validate-assets`: the store settings read as a record and their addresses are web links.
bool checkStoreLinks(const std::string& path, std::vector<std::string>& errors);

}  // namespace sw
