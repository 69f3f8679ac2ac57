// installer-pack: writes an installer from the installer program, a manifest and the folders it names.
//   installer-pack --image installer --manifest setup.manifest --out ormel-setup [-D NAME=VALUE]...
#include "installer/Startup.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    ormel::inst::TBuildInput In;
    QStringList A = App.arguments().mid(1);
    for (int I = 0; I < A.size(); ++I) {
        auto Next = [&]() -> QString { return I + 1 < A.size() ? A[++I] : QString(); };
        if (A[I] == QLatin1String("--image"))
            In.Image = Next();
        else if (A[I] == QLatin1String("--manifest"))
            In.Manifest = Next();
        else if (A[I] == QLatin1String("--out"))
            In.Output = Next();
        else if (A[I] == QLatin1String("-D")) {
            QString D = Next();
            In.Defines[D.section('=', 0, 0)] = D.section('=', 1);
        } else {
            fprintf(stderr, "usage: installer-pack --image FILE --manifest FILE --out FILE [-D NAME=VALUE]...\n");
            return 2;
        }
    }
    if (In.Image.isEmpty() || In.Manifest.isEmpty() || In.Output.isEmpty()) {
        fprintf(stderr, "usage: installer-pack --image FILE --manifest FILE --out FILE [-D NAME=VALUE]...\n");
        return 2;
    }
    try {
        ormel::inst::BuildInstaller(In);
    } catch (const ormel::inst::EInstallError& E) {
        fprintf(stderr, "installer-pack: %s\n", E.Text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
