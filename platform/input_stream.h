// A source of bytes. Every operation reports by its result; none throws.
#pragma once

class InputStream {
public:
    // The bytes read into `buffer`, 0..n.
    virtual int read(void* buffer, int n) = 0;
    // The bytes skipped.
    virtual int skip(int n) = 0;
    virtual bool is_open() = 0;
    // The total number of bytes of the stream.
    virtual int size() = 0;
    // Moves to an absolute position; true on success.
    virtual bool seek_to(int position) = 0;
    virtual int tell() = 0;

protected:
    // Streams are owned as what they are, never through this interface.
    ~InputStream() = default;
};
