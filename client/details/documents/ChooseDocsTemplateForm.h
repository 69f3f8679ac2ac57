#pragma once
// The templates of documents a register may use (T_ChooseDocsTemplateFrm, "Шаблоны документов"): the
// prepared requisites of the reference book SpDocsTemplate that are not deleted, are meant for the
// register and whose direction the user may add with. The caller reads the chosen rows of TemplateCDS:
// with multiple choice those marked (ForChoose 1), else the current one. A template whose documents
// may not be edited is marked once per documents list.
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelMemDataSet;
}

namespace ormel::client::details {

class T_ChooseDocsTemplateFrm : public ui::TOrmelForm {
public:
    explicit T_ChooseDocsTemplateFrm(QWidget* AParent = nullptr);
    ~T_ChooseDocsTemplateFrm() override;

    // Fills the list, shows the window modally and tells whether the user confirmed.
    bool Init(db::TDataSet* ACDS, db::TDataSet* ADocsCDS, int AReestr, int AMode, bool ACanMultiChoose);
    // The list of the register's templates (ADocsCDS may be null: nothing counts as used).
    void FillTemplates(db::TDataSet* ACDS, db::TDataSet* ADocsCDS, int AReestr, int AMode, bool ACanMultiChoose);
    // Marks the current template, or takes the mark off; false when the template may not be marked.
    bool MarkCurrent(bool AOn);
    void SelBtnClick();
    // Opened by the service layer ("Choose"): one template of the register; WindowValue("ID") the chosen
    // one after "Выбрать", 0 otherwise.
    bool Prepare(db::TDataSet* ADataSet, int AReestr, int AMode);
    Variant WindowValue(const QString& AName) const;

    db::TDataSet& TemplateCDS();
    bool CanMultiChoose = false;

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QPushButton *SelBtn = nullptr, *ExitBtn = nullptr;

private:
    std::unique_ptr<TOrmelMemDataSet> FTemplates;
    int FChosenID = 0;
};

} // namespace ormel::client::details
