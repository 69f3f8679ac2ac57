#pragma once
// The photos of one inspected object (TzkPhotoFrm), modal from the objects tab: pictures added from files
// within the size limit, numbered on; confirmed only when the numbers are exactly 1..N. What changed stays
// in the card's rows until the card is saved; the caller undoes it when the window is not confirmed.
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::details {

class TzkPhotoFrm : public ui::TOrmelForm {
public:
    explicit TzkPhotoFrm(QWidget* AParent = nullptr);
    ~TzkPhotoFrm() override;

    void Init(db::TDataSet* AObjCDS, db::TDataSet* APhotoCDS, int AMode);
    // The files as the picture dialog gives them, in its order: one photo each, a file over the limit
    // skipped with its message, a refused key ending the adding.
    void AddFiles(const QStringList& AFiles);
    void AddBtnClick();
    void DelBtnClick();
    void OkBtnClick();
    // The numbers' fault, empty when they are exactly 1..N in any order.
    static QString NumberingError(const std::vector<int>& ANumbers);
    // The dialog filter of the mask constant.
    static QString PhotoFilter(const QString& AMask);
    bool ViewMode() const { return Mode == 1 || Mode == 7; }

    db::TDataSet *ObjCDS = nullptr, *PhotoCDS = nullptr;
    int MaxPhotoSize = 0; // KB, 0 no limit
    QString PhotoType;
    int Mode = 1;

    QLabel* PictImage = nullptr;
    ui::TOrmelDataEditor *NumEdit = nullptr, *DescEdit = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    QPushButton *PrevBtn = nullptr, *NextBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *OkBtn = nullptr,
                *CancelBtn = nullptr;

private:
    void CanEdit();
    void ShowPicture();
    std::unique_ptr<db::TDataSource> FSource;
};

} // namespace ormel::client::details
