# Fills an office template through LibreOffice run headless: a private office instance is started on
# a pipe of its own, the template opens as a new document with its macros allowed, the macro named
# like "./Standard.Common.Quorvan_ShowReport("text", 12, null)" runs in that document, and the
# document is stored where the client asked. The request comes as JSON on standard input; a failure
# is printed on standard error and the exit code is 1.
import json
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def parse_macro(text):
    """'./Lib.Module.Name(args)' -> (location, 'Lib.Module.Name', [args]); texts in double quotes
    with doubled quotes inside, numbers, null."""
    location = "application"
    if text.startswith("./"):
        location, text = "document", text[2:]
    open_at = text.find("(")
    if open_at < 0:
        return location, text.strip(), []
    name, rest = text[:open_at].strip(), text[open_at + 1:]
    if not rest.endswith(")"):
        raise ValueError("the macro's arguments are not closed")
    rest = rest[:-1]
    args, i = [], 0
    while i < len(rest):
        c = rest[i]
        if c in " ,":
            i += 1
        elif c == '"':
            i += 1
            value = []
            while True:
                if i >= len(rest):
                    raise ValueError("a text argument is not closed")
                if rest[i] == '"':
                    if i + 1 < len(rest) and rest[i + 1] == '"':
                        value.append('"')
                        i += 2
                        continue
                    i += 1
                    break
                value.append(rest[i])
                i += 1
            args.append("".join(value))
        else:
            j = i
            while j < len(rest) and rest[j] != ",":
                j += 1
            word = rest[i:j].strip()
            i = j
            if word.lower() == "null":
                args.append(None)
            elif "." in word:
                args.append(float(word))
            else:
                args.append(int(word))
    return location, name, args


def main():
    req = json.load(sys.stdin)
    pipe = "ormel_office_%d" % os.getpid()
    office = subprocess.Popen(
        [req["office"], "--headless", "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(req["profile"]),
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        ctx = None
        deadline = time.time() + float(req.get("timeout", 60))
        while ctx is None:
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                if office.poll() is not None or time.time() > deadline:
                    raise RuntimeError("LibreOffice не запустился")
                time.sleep(0.1)
        smgr = ctx.ServiceManager
        desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        try:
            if not os.path.exists(req["template"]):
                raise RuntimeError("Файл не найден.")
            doc = desktop.loadComponentFromURL(req["templateUrl"], "_blank", 0,
                                               (prop("MacroExecutionMode", 4), prop("AsTemplate", not req.get("isTemplate", False))))
            if doc is None:
                raise RuntimeError("")
        except Exception as e:
            raise RuntimeError("Ошибка при открытии документа: \r\n\"%s\".\r\n%s" % (req["template"], e))
        macro = req.get("macro", "")
        if macro:
            try:
                location, name, args = parse_macro(macro)
                source = doc if location == "document" else smgr.createInstanceWithContext(
                    "com.sun.star.script.provider.MasterScriptProviderFactory", ctx).createScriptProvider("")
                provider = source.getScriptProvider() if location == "document" else source
                script = provider.getScript("vnd.sun.star.script:%s?language=Basic&location=%s" % (name, location))
                script.invoke(tuple(args), (), ())
            except Exception as e:
                raise RuntimeError("Ошибка при запуске макроса.\r\n%s" % e)
        doc.storeToURL(uno.systemPathToFileUrl(req["output"]), (prop("FilterName", req.get("filter", "writer8")),))
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
    except Exception as e:
        print(str(e), file=sys.stderr)
        return 1
    finally:
        try:
            office.wait(30)
        except Exception:
            office.kill()
    return 0


sys.exit(main())
