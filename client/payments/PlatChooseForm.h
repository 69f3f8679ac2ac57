#pragma once
// A short choose list of the payment windows: the contracts a contract search found, or the subjects
// of a payer's INN, read by the server as a plain read, one row picked. It stands in for the register
// lists where those are not in the program.
#include "client/forms/DialogDecl.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLabel;
class QTableWidget;

namespace ormel::client::payments {

class TPlatChooseFrm : public forms::TDialogForm {
public:
    explicit TPlatChooseFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    // The rows of the read text; AColumns "Field:Caption", the first field the row's key.
    void Init(const QString& ACaption, const QString& ADescription, const QString& ASQL, const QStringList& AColumns);
    int RowCount() const;
    void SelectRow(int ARow);
    // The chosen row's values by field name in small letters (empty when none).
    QVariantMap Chosen;

    QLabel* DescriptionLabel = nullptr;
    QTableWidget* Grid = nullptr;

protected:
    bool OkBtnClick() override;

private:
    QStringList FFields;
};

// The contracts of a kind (main contracts, not deleted) under the search's WHERE text: ID, DogNum,
// DogDat, SpArDogType_ID, SpKBK_ID, SpUNPThreme_ID, ArID (tenant) and ArName; false when none chosen.
bool ChooseSearchedContract(
    int AArDogType, const QString& ACaption, const QString& AWhere, const QString& ADescription, QVariantMap& AChosen);
// The subjects under a WHERE text over UrFiz (alias M): ID, INN, Name.
bool ChooseSubjectByWhere(const QString& AWhere, const QString& ADescription, QVariantMap& AChosen);

} // namespace ormel::client::payments
