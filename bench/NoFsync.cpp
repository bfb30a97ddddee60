// Preloaded into one extra run of ours to show what the per-file fsync costs; never part of a program.
extern "C" int fsync(int)
{
    return 0;
}
