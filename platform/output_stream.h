// A sink of bytes. Every operation reports by its result; none throws.
#pragma once

class OutputStream {
public:
    // The bytes written, 0..n.
    virtual int write(const void* buffer, int n) = 0;
    virtual bool is_open() = 0;

protected:
    // Streams are owned as what they are, never through this interface.
    ~OutputStream() = default;
};
