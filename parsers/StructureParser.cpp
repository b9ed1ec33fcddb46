// The structure file: the initial population of entities.
//
//   NEW <class> [<name>]                 an entity; its block runs to END
//     COMPONENT <class> [<name>]         a component of the block's entity, block to END
//     ELEMENT <class> [<name>]           an element of the block's entity, block to END
//     SET <descriptor> <kind> <value>    a value of the block's entity's descriptor
//     BODY <method> TRUE|FALSE           a predicate body of the block's entity's method
//   END
//   FOR <first> <last>                   the block runs once per iterator value
//   ENDFOR
//
// An ELEMENT under an any-order sequence of the activity layer is added as a
// plain element here, like any other: the layer makes it an operand of the
// sequence when the sequence's plan starts.
//
// Value kinds: INT <int>, DOUBLE <real>, STRING <text>, INTDOMAIN <low> <high>,
// ENTITY <class>, ENTITY_TAB <class> (a new entity of the class),
// ENTITYSPEC <class> (an entity specification from the model's factory),
// INT_TAB <int>, FLOAT_TAB <real>. Inside a FOR, "$" stands for the loop's
// iterator as a value, and an unquoted name or STRING text ending in "$" has
// the iterator appended (machine$ names machine1, machine2 ...).
//
// Each statement becomes an action record. Outside a FOR it runs at once
// (ExecuteIteratedAction, level 0); inside one it is added to the loop, and
// the outermost loop runs at its ENDFOR (execActionList) and is deleted with
// its tree. A loop's slot in the iterator table and its level are its depth
// (1 for the outermost). Entity blocks and loops nest: a block opened inside
// a loop closes inside it, so the container stack has the same depth at each
// iteration's end.
//
// Entity blocks nest at most kMaxNesting deep (Parsers.h): the block that
// would go deeper is refused at its line.
//
// The parser keeps each record's line: a loop stopped by an action (the
// reason in gErrorString, the record in gErrorAction) is reported at that
// action's line. Traces under g_ZK_TraceParsingS.

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "kernel/attributes/Entity.h"
#include "kernel/attributes/ValueTypeId.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/io/IteratedActions.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "parsers/Parsers.h"

namespace zk_parse {

namespace {

// A value kind's keyword and code; static kinds take "$" only to refuse it
// when the loop runs.
struct KindWord {
    const char* word;
    int kind;
    int values; // words of the value
};

const KindWord kKindWords[] = {
    {"INT", INT, 1},           {"DOUBLE", DOUBLE, 1},         {"STRING", STRING, 1},
    {"INTDOMAIN", INTDOMAIN, 2}, {"ENTITY", P_ENTITY, 1},     {"ENTITY_TAB", ENTITY_TAB, 1},
    {"ENTITYSPEC", P_ENTITYSPEC, 1}, {"INT_TAB", INT_TAB, 1}, {"FLOAT_TAB", FLOAT_TAB, 1},
};

// A name or text ending in "$" (unquoted): the iterator is appended.
bool EndsWithIterator(const Word& w)
{
    return !w.quoted && !w.text.empty() && w.text.back() == '$';
}

bool IsIterator(const Word& w)
{
    return !w.quoted && w.text == "$";
}

class StructureReader {
public:
    explicit StructureReader(InputReader& reader) : mReader(reader) {}
    // Deletes a loop left open by an error.
    ~StructureReader()
    {
        if (!mLoops.empty())
            DeleteIteratedAction(mLoops.front());
    }

    bool Statement(const std::vector<Word>& words);
    // At the end of the file: an open block is an error at its line.
    bool Finish();

private:
    enum BlockKind { ENTITY_BLOCK, LOOP_BLOCK };
    struct Block {
        BlockKind kind;
        Where where; // its opening line
    };

    bool Keyword(const Word& w, const char* k) const { return !w.quoted && w.text == k; }
    bool InEntityBlock() const;
    bool Addition(const std::vector<Word>& words, int type);
    bool EndBlock(const std::vector<Word>& words);
    bool Set(const std::vector<Word>& words);
    bool Body(const std::vector<Word>& words);
    bool For(const std::vector<Word>& words);
    bool EndFor(const std::vector<Word>& words);
    // Runs a (taken over) at once, or adds it to the innermost loop.
    bool Take(ExternEntityIteratedActionSpec* a);
    // Reports a non-empty gErrorString at the line of the record that wrote it.
    bool CheckExecution();
    // The reason of the refusal gErrorString holds: for a SET of a name that
    // the class of the block's entity has no attribute of, says so instead
    // of the kernel's message on the value's kind.
    std::string Refusal();
    // Writes the warnings the actions left, each at its statement's line.
    void WriteWarnings();

    InputReader& mReader;
    std::vector<Block> mBlocks;                                    // open blocks, innermost last
    int mEntityBlocks = 0;                                         // the entity blocks among them
    std::vector<ExternEntityIterationSpec*> mLoops;                // open loops, innermost last; the first owns the rest
    std::map<const ExternEntityIteratedActionSpec*, Where> mLines; // each record of the open loop: its line
    std::deque<std::string> mClassNames;                           // texts the records borrow
    Liste<Entity*> mStack;                                         // the container stack
    Tableau<int> mIterators;                                       // the iterator table, by slot
};

bool StructureReader::Statement(const std::vector<Word>& words)
{
    const Word& k = words[0];
    if (Keyword(k, "NEW"))
        return Addition(words, 0);
    if (Keyword(k, "COMPONENT"))
        return Addition(words, 2);
    if (Keyword(k, "ELEMENT"))
        return Addition(words, 3);
    if (Keyword(k, "END"))
        return EndBlock(words);
    if (Keyword(k, "SET"))
        return Set(words);
    if (Keyword(k, "BODY"))
        return Body(words);
    if (Keyword(k, "FOR"))
        return For(words);
    if (Keyword(k, "ENDFOR"))
        return EndFor(words);
    return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                        " (NEW, COMPONENT, ELEMENT, SET, BODY, END, FOR, ENDFOR, INCLUDE)");
}

bool StructureReader::Finish()
{
    if (mBlocks.empty())
        return true;
    const Block& b = mBlocks.back();
    return mReader.Fail(b.where, b.kind == LOOP_BLOCK ? "FOR sans ENDFOR" : "bloc d'entité sans END");
}

bool StructureReader::InEntityBlock() const
{
    return mEntityBlocks > 0;
}

bool StructureReader::Take(ExternEntityIteratedActionSpec* a)
{
    if (!mLoops.empty()) {
        mLines[a] = mReader.Here();
        mLoops.back()->addAction(a);
        return true;
    }
    gErrorString[0] = '\0';
    gErrorAction = nullptr;
    bool done = ExecuteIteratedAction(a, &mStack, nullptr, -1, 0);
    WriteWarnings();
    std::string refusal = done ? std::string() : Refusal();
    DeleteIteratedAction(a);
    if (!done)
        return mReader.Fail(refusal);
    return true;
}

bool StructureReader::Addition(const std::vector<Word>& words, int type)
{
    const char* keyword = words[0].text.c_str();
    if (words.size() < 2 || words.size() > 3)
        return mReader.Fail(std::string(keyword) + " attend une classe et, au choix, un nom");
    if (type != 0 && !InEntityBlock())
        return mReader.Fail(std::string(keyword) + " hors d'un bloc d'entité (NEW ... END)");
    if (words[1].text.empty())
        return mReader.Fail(std::string(keyword) + " : classe vide");
    auto* a = new ExternEntityAdditionSpec();
    a->SetActionType(type);
    a->SetClassName(words[1].text.c_str());
    if (words.size() == 3) {
        std::string name = words[2].text;
        if (EndsWithIterator(words[2])) {
            if (mLoops.empty()) {
                delete a;
                return mReader.Fail("nom " + Quoted(name) + " : l'itérateur ($) n'existe que dans une boucle FOR");
            }
            name.pop_back();
            a->mAppendIterator = true;
        }
        a->SetInstanceName(name.c_str());
    }
    if (mEntityBlocks >= kMaxNesting) {
        delete a;
        return mReader.Fail(std::string(keyword) + " : plus de " + std::to_string(kMaxNesting) +
                            " blocs d'entité imbriqués");
    }
    TLs(("\n" + std::string(keyword) + " " + Quoted(words[1].text)).c_str());
    mBlocks.push_back({ENTITY_BLOCK, mReader.Here()});
    ++mEntityBlocks;
    return Take(a);
}

bool StructureReader::EndBlock(const std::vector<Word>& words)
{
    if (words.size() != 1)
        return mReader.Fail("mots en trop après END");
    if (mBlocks.empty() || mBlocks.back().kind != ENTITY_BLOCK)
        return mReader.Fail(mBlocks.empty() ? "END sans bloc d'entité ouvert" : "END dans une boucle FOR ouverte : ENDFOR attendu");
    mBlocks.pop_back();
    --mEntityBlocks;
    auto* a = new ExternEndEntityAdditionSpec();
    a->SetActionType(1);
    return Take(a);
}

bool StructureReader::Set(const std::vector<Word>& words)
{
    if (words.size() < 4)
        return mReader.Fail("SET attend un descripteur, un genre de valeur et la valeur");
    if (!InEntityBlock())
        return mReader.Fail("SET hors d'un bloc d'entité (NEW ... END)");
    const KindWord* kind = nullptr;
    for (const KindWord& k : kKindWords)
        if (Keyword(words[2], k.word))
            kind = &k;
    if (kind == nullptr)
        return mReader.Fail("genre de valeur inconnu " + Quoted(words[2].text) +
                            " (INT, DOUBLE, STRING, INTDOMAIN, ENTITY, ENTITY_TAB, ENTITYSPEC, INT_TAB, FLOAT_TAB)");
    const Word& value = words[3];
    bool dynamic = IsIterator(value) || (kind->kind == STRING && EndsWithIterator(value));
    size_t expected = dynamic ? 4 : 3 + kind->values;
    if (words.size() != expected)
        return mReader.Fail(std::string("SET ") + kind->word + " attend " +
                            (kind->values == 2 && !dynamic ? "deux valeurs" : "une valeur"));
    if (dynamic && mLoops.empty())
        return mReader.Fail("valeur " + Quoted(value.text) + " : l'itérateur ($) n'existe que dans une boucle FOR");
    std::unique_ptr<ExternEntityDescAffectationSpec> a(new ExternEntityDescAffectationSpec());
    a->SetActionType(4);
    a->SetDescriptorName(words[1].text.c_str());
    a->mValueKind = kind->kind;
    a->mDynamic = dynamic ? 1 : 0;
    std::string message;
    if (!dynamic) {
        switch (kind->kind) {
        case INT:
        case INT_TAB:
            if (!ReadInt(value, a->mIntValue, message))
                return mReader.Fail("SET : " + message);
            break;
        case INTDOMAIN:
            if (!ReadInt(value, a->mIntValue, message) || !ReadInt(words[4], a->mSecondIntValue, message))
                return mReader.Fail("SET : " + message);
            if (a->mIntValue > a->mSecondIntValue)
                return mReader.Fail("SET : intervalle de bornes inversées");
            break;
        case DOUBLE:
        case FLOAT_TAB:
            if (!ReadReal(value, a->mRealValue, message))
                return mReader.Fail("SET : " + message);
            break;
        case STRING:
            a->SetStringValue(value.text.c_str());
            break;
        case P_ENTITY:
        case ENTITY_TAB:
            mClassNames.push_back(value.text);
            a->mpClassName = mClassNames.back().c_str();
            break;
        case P_ENTITYSPEC:
            a->mpEntitySpec = zk_hooks::NewEntitySpec(value.text.c_str());
            if (a->mpEntitySpec == nullptr)
                return mReader.Fail("classe de spécification d'entités inconnue de la fabrique : " + Quoted(value.text));
            break;
        }
    } else if (kind->kind == STRING) {
        a->SetStringValue(value.text.substr(0, value.text.size() - 1).c_str());
    }
    TLs(("\nSET " + Quoted(words[1].text) + " " + kind->word + " " + Quoted(value.text)).c_str());
    return Take(a.release());
}

bool StructureReader::Body(const std::vector<Word>& words)
{
    if (words.size() != 3)
        return mReader.Fail("BODY attend une méthode et TRUE ou FALSE");
    if (!InEntityBlock())
        return mReader.Fail("BODY hors d'un bloc d'entité (NEW ... END)");
    bool (*body)(EntityMethod*) = nullptr;
    if (Keyword(words[2], "TRUE"))
        body = gAlwaysTrue;
    else if (Keyword(words[2], "FALSE"))
        body = gAlwaysFalse;
    else
        return mReader.Fail("BODY : TRUE ou FALSE attendu au lieu de " + Quoted(words[2].text));
    auto* a = new ExternBodyAffectationSpec();
    a->SetActionType(8);
    a->SetMethodName(words[1].text.c_str());
    a->mBodyKind = BOOLEAN;
    a->mpPredicateBody = body;
    TLs(("\nBODY " + Quoted(words[1].text) + " " + words[2].text).c_str());
    return Take(a);
}

bool StructureReader::For(const std::vector<Word>& words)
{
    if (words.size() != 3)
        return mReader.Fail("FOR attend une première et une dernière valeur");
    int first = 0, last = 0;
    std::string message;
    if (!ReadInt(words[1], first, message) || !ReadInt(words[2], last, message))
        return mReader.Fail("FOR : " + message);
    int depth = 1;
    for (const Block& b : mBlocks)
        depth += b.kind == LOOP_BLOCK ? 1 : 0;
    auto* loop = new ExternEntityIterationSpec(depth, depth, first, last);
    TLs(("\nFOR " + std::to_string(first) + " " + std::to_string(last)).c_str());
    if (mLoops.empty())
        mLines[loop] = mReader.Here();
    else
        Take(loop);
    mLoops.push_back(loop);
    mBlocks.push_back({LOOP_BLOCK, mReader.Here()});
    return true;
}

bool StructureReader::EndFor(const std::vector<Word>& words)
{
    if (words.size() != 1)
        return mReader.Fail("mots en trop après ENDFOR");
    if (mBlocks.empty() || mBlocks.back().kind != LOOP_BLOCK)
        return mReader.Fail(mBlocks.empty() ? "ENDFOR sans boucle FOR ouverte"
                                            : "ENDFOR dans un bloc d'entité ouvert : END attendu");
    mBlocks.pop_back();
    ExternEntityIterationSpec* loop = mLoops.back();
    mLoops.pop_back();
    if (!mLoops.empty())
        return true;
    // The outermost loop is complete: it runs once, then goes with its tree.
    TLs("\nexécution de la boucle\n");
    gErrorString[0] = '\0';
    gErrorAction = nullptr;
    loop->execActionList(&mStack, &mIterators);
    WriteWarnings();
    bool ok = CheckExecution();
    DeleteIteratedAction(loop);
    mLines.clear();
    return ok;
}

void StructureReader::WriteWarnings()
{
    for (const StructureWarning& w : TakeStructureWarnings()) {
        auto line = mLines.find(w.action);
        const Where& where = line != mLines.end() ? line->second : mReader.Here();
        printf("\n%s:%d: avertissement : %s\n", where.path.c_str(), where.line, w.text.c_str());
    }
}

bool StructureReader::CheckExecution()
{
    if (gErrorString[0] == '\0')
        return true;
    auto line = mLines.find(gErrorAction);
    return mReader.Fail(line != mLines.end() ? line->second : mReader.Here(), Refusal());
}

std::string StructureReader::Refusal()
{
    // A refused SET leaves the entity it was given to at the head of the
    // container stack (a SET pushes nothing).
    if (gErrorAction != nullptr && gErrorAction->GetActionType() == 4 && !mStack.empty()) {
        auto* a = static_cast<const ExternEntityDescAffectationSpec*>(gErrorAction);
        Entity* e = mStack.front();
        if (GetDescriptorSymbol(e->ClassSymbol(), a->GetDescriptorName()) == Z_INT_UNSIGNIFICANT)
            return "SET : la classe " + Quoted(e->ClassName()) + " n'a pas d'attribut " +
                   Quoted(a->GetDescriptorName());
    }
    return gErrorString;
}

} // namespace

Diagnostic ReadStructureFile(LexicalInputFile* file, FILE* in)
{
    TraceHeading(NLs, TLs, "Fichier de structure", file->GetFullName());
    ForgetStructureNames();
    InputReader reader(file, in);
    {
        StructureReader structure(reader);
        ReadStatements(reader, structure);
    }
    NLs();
    return reader.GetDiagnostic();
}

} // namespace zk_parse

int Structure_Parser(LexicalInputFile* file)
{
    int read = zk_parse::RunParser(file, zk_parse::ReadStructureFile);
    // The entities exist now: the columns of the output specifications can
    // be checked against them, before the run.
    zk_parse::CheckOutputColumns();
    return read;
}
