// The thread of a colour block. The colours are numbered, not named: 1 blue, 2 green, 3 red;
// the thread files and the user interface's colour conversion rely on that order.
#pragma once

namespace UEPI
{

class IThreadData
{
public:
    virtual ~IThreadData() = default;
    virtual unsigned char getColor1() = 0;
    virtual unsigned char getColor2() = 0;
    virtual unsigned char getColor3() = 0;
    virtual const char* getName() = 0;
    // The thread number as decimal text.
    virtual const char* getNumber() = 0;
    virtual const char* getBrand() = 0;
    virtual void setColor1(unsigned char value) = 0;
    virtual void setColor2(unsigned char value) = 0;
    virtual void setColor3(unsigned char value) = 0;
    virtual void setName(const char* name) = 0;
    virtual void setNumber(const char* number) = 0;
    virtual void setBrand(const char* brand) = 0;
};

} // namespace UEPI
