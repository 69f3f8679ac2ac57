#pragma once
// The list of a claim's plaintiffs, respondents or third parties (TIskSubjListFrm, "Список субъектов"): the
// subjects with their main row, a subject editor, adding, removing and the subject's card through the claim
// card's participant operations. What was changed since it opened (or since the last "Выполнить") is undone
// when it closes otherwise.
#include "client/forms/DialogDecl.h"

#include <memory>

class QLabel;
class QTimer;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::claims {

class TIskCardFrm;

class TIskSubjListFrm : public forms::TDialogForm {
public:
    explicit TIskSubjListFrm(QWidget* AParent = nullptr);
    ~TIskSubjListFrm() override;
    bool Init(TIskCardFrm* Card, db::TDataSet* SubjCDS, const QString& NameField, const QString& IDField, const QString& Caption);
    // The buttons by the card's "Сохранить" and the list's content.
    void RefreshControls();
    // The current row becomes the main one, the one that was main until now not.
    void SetMainRow();

    TIskCardFrm* Card = nullptr;
    db::TDataSet* SubjCDS = nullptr;
    int SavePoint = 0;

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelDataEditor* SubjEdit = nullptr;
    QLabel* SubjLabel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *MainBtn = nullptr, *ChooseBtn = nullptr, *SubjCardBtn = nullptr;
    QTimer* Timer = nullptr;

protected:
    bool OkBtnClick() override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::claims
