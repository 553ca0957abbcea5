#pragma once

#include <memory>

// One reference on a vendor library that the whole process shares. The
// first reference taken while the library is not loaded loads it; the last
// one released shuts it down and unloads it. Library::load() returns the
// loaded library, or null when it cannot be loaded; every reference counts,
// whether or not loading succeeded.
template <class Library>
class SharedLibraryRef {
public:
    SharedLibraryRef()
    {
        Holder& shared = holder();
        if (!shared.library) {
            shared.library = Library::load();
        }
        ++shared.count;
    }

    // Another reference on what the source holds: never loads.
    SharedLibraryRef(const SharedLibraryRef&)
    {
        ++holder().count;
    }

    // Both sides already hold one reference each.
    SharedLibraryRef& operator=(const SharedLibraryRef&) = default;

    ~SharedLibraryRef()
    {
        Holder& shared = holder();
        if (--shared.count <= 0) {
            shared.library.reset();
        }
    }

    // The loaded library, or null.
    Library* get() const
    {
        return holder().library.get();
    }

private:
    struct Holder {
        std::unique_ptr<Library> library;
        int count = 0;
    };

    // Created at the first reference; a library still held at process exit
    // is shut down when the holder is destroyed then. Holders are destroyed
    // in the reverse order of their creation, and the display list takes
    // AMD's reference first, so NVIDIA's library goes before AMD's.
    static Holder& holder()
    {
        static Holder shared;
        return shared;
    }
};
