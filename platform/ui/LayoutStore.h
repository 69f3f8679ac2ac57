#pragma once
// Where the layouts of forms, grids and tree lists are kept for the user. The bases hand a storage
// name, a stream and a kind (TStorageKind); a store fills or saves the bytes. Without a session the
// client keeps them in ".cfg" files, forms in one folder and grids and tree lists in another.
#include "ui/Hooks.h"

#include <QByteArray>
#include <QString>

namespace ormel::ui {

class TLayoutStore {
public:
    virtual ~TLayoutStore() = default;
    // Leaves AStream empty when nothing is saved. Both raise "Неподдерживаемый тип хранилища" for a
    // kind that is not a form, grid or tree list.
    virtual void Restore(const QString& AName, QByteArray& AStream, uint8_t AKind) = 0;
    virtual void Store(const QString& AName, const QByteArray& AStream, uint8_t AKind) = 0;
    // Assigns the program-wide storage hooks to this store (which must outlive them).
    void InstallAsHooks();
};

void CheckStorageKind(uint8_t AKind);

class TCfgFileStore : public TLayoutStore {
public:
    TCfgFileStore(QString AFormCfgDir, QString AGridCfgDir);
    void Restore(const QString& AName, QByteArray& AStream, uint8_t AKind) override;
    void Store(const QString& AName, const QByteArray& AStream, uint8_t AKind) override;
    QString FileName(const QString& AName, uint8_t AKind) const;

private:
    QString FFormCfgDir, FGridCfgDir;
};

} // namespace ormel::ui
