#include "support/ratio.h"

#include <zodar/core_object_vector.h>

#include <random>

namespace {

using Item = KCoreObject<IKCoreObject>;
using Items = KCoreObjectVector<IKCoreObjects, IKCoreObject>;

// Adds `count` items, closes half of them at random places, and then their owner.
Ratio::Side fillAndClose(int count)
{
    return [count](benchmark::State& state) {
        std::mt19937 random(1);
        for (auto _ : state) {
            const ComPtr<Items> items = nubo::KComObject<Items>::Create();
            for (int index = 0; index < count; ++index) {
                const ComPtr<Item> item = nubo::KComObject<Item>::Create();
                item->Init(items.get());
                items->AddItem(item.get());
            }
            while (items->GetCount() > count / 2)
                items->At(static_cast<int>(random() % items->GetCount()))->Close();
            items->Close();
        }
    };
}

const Ratio collectionGrowth("collection_growth", 15, fillAndClose(5'000), fillAndClose(500));

} // namespace
