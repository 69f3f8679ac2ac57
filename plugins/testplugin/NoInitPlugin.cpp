// A shared library without the plug-in's required export.
extern "C" __attribute__((visibility("default"))) int OrmelNoInitPlugin()
{
    return 1;
}
