// The animal collection: eleven companions, the one in use shown big over the picture of the
// country last played; owned ones are switched to, locked ones bought, watched for or earned.
#pragma once

#include "engine/ui/TableView.h"
#include "game/storage/ElementData.h"
#include "game/ui/BaseScene.h"

#include <map>
#include <vector>

namespace engine {
class ImageView;
}

namespace melodrift {

class AnimalScene : public BaseScene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr const char* LayoutFile = "AnimalScene.csb";
    static constexpr int AnimalCount = 11;

    // countryId: the country row the collection was opened from, shown when no song has been
    // played yet.
    static AnimalScene* createScene(int countryId = 0);

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void showCurCountryAnimal();
    void showAnimalList();
    void showCoinAndStar();
    void initAnimalItem(engine::Node* rowRoot, int row, int column);

    void onAnimalClick(int index);
    void setAnimalSelected();
    void setAnimalUnSelected();
    void onCoinUnlockClick(int index);
    void onADUnlockClick(int index);
    void onTaskUnlockClick(int index);
    void onAdSuccessCallback(int index);
    void onCloseBtnClick(engine::Ref* sender);
    void onCoinImgClick(engine::Ref* sender);
    void onAdImgClick(engine::Ref* sender);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    engine::Node* getRoot() const { return m_root; }
    engine::TableView* getAnimalTable() const { return m_animalTable; }
    const std::vector<ElementData>& getAnimals() const { return m_animals; }
    int getSelectedAnimal() const { return m_selectedAnimal; }
    // The on-screen item of an animal, null while its row is not displayed.
    engine::Node* getAnimalItem(int index) const;

private:
    explicit AnimalScene(int countryId) : m_countryId(countryId) {}
    // The country whose picture is shown: the last played song's, else the row's it came from.
    int shownCountry() const;

    engine::Node* m_root = nullptr;
    engine::ImageView* m_animalImage = nullptr;
    engine::TableView* m_animalTable = nullptr;
    std::vector<ElementData> m_animals;
    std::map<int, engine::Node*> m_animalItems;
    int m_selectedAnimal = -1;
    int m_countryId = 0;
};

} // namespace melodrift
