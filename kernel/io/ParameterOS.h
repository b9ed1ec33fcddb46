#ifndef ZK_PARAMETER_OS_H
#define ZK_PARAMETER_OS_H

// One request of parameter lines at the head of a time-series file: a pair
// of identifiers ("ALL" and anything, "GROUP" and a group name, or a class
// name and a descriptor name), both owned copies.

class ParameterOS {
public:
    ParameterOS(const char* ident1, const char* ident2);
    ~ParameterOS();
    ParameterOS(const ParameterOS&) = delete;
    ParameterOS& operator=(const ParameterOS&) = delete;

    const char* GetIdent1() const { return mpIdent1; }
    const char* GetIdent2() const { return mpIdent2; }

private:
    char* mpIdent1; // owned
    char* mpIdent2; // owned
};

#endif
