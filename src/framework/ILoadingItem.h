// Something the loading scene asks to prepare its data before the home scene opens.
#pragma once

namespace sw {

class ILoadingItem {
public:
    virtual ~ILoadingItem() = default;
    virtual void OnLoadData() = 0;
};

}  // namespace sw
