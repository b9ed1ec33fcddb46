// The design-of-experiments file: the number of replications, then the
// factors in order, the last one moving fastest.
//
//   REPLICATIONS <n>                          (at most once, n >= 1; 1 if absent)
//   FACTOR <name>
//     VAR <INT|REAL|STRING> <class> <descriptor>
//     ...
//     LEVEL <value> ...                       (one value per VAR, in their order)
//     ...
//   END
//
// A factor declares its variables before its first LEVEL and has at least
// one of each. The design is read while the command line is read, before
// classes and parameters exist: the keys are kept as text and met only when
// a setting is applied. Once the whole file is read and found correct the
// design is built as the kernel expects it (factors registered and added in
// order, current factor the last, every modality index 0) and made current.
// Traces under g_ZK_TraceParsingE.

#include "parsers/ExpeParser.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/engine/CommandLine.h"
#include "kernel/engine/DesignOfExperiment.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace zk_parse {

namespace {

// One variable of a factor, as read.
struct Variable {
    int type;              // INT, DOUBLE or STRING
    std::string className; // first part of the parameter's key
    std::string descName;  // second part
};

// One factor, as read: its levels hold one value per variable.
struct Factor {
    std::string name;
    Where where; // its FACTOR line
    std::vector<Variable> variables;
    std::vector<std::vector<UnifiedValue>> levels; // STRING values point into texts
    std::vector<std::vector<std::string>> texts;   // the STRING values' texts, by level
};

class ExpeReader {
public:
    explicit ExpeReader(InputReader& reader) : mReader(reader) {}

    bool Statement(const std::vector<Word>& words);
    // At the end of the file: an open factor or no factor is an error.
    bool Finish(const Where& end);
    // Builds the design in the kernel and makes it current.
    void Build() const;

private:
    bool Keyword(const Word& w, const char* k) const { return !w.quoted && w.text == k; }
    bool Replications(const std::vector<Word>& words);
    bool OpenFactor(const std::vector<Word>& words);
    // Under "-Warn": "path:line: avertissement : text" at the statement.
    void Warn(const std::string& text) const
    {
        if (g_ZK_TraceWarnings == 1)
            printf("\n%s:%d: avertissement : %s\n", mReader.Here().path.c_str(), mReader.Here().line, text.c_str());
    }
    bool Var(const std::vector<Word>& words);
    bool Level(const std::vector<Word>& words);
    bool CloseFactor(const std::vector<Word>& words);

    InputReader& mReader;
    int mReplications = 1;
    Where mReplicationsWhere; // line 0 while REPLICATIONS was not given
    std::vector<Factor> mFactors;
    bool mOpen = false; // the last factor is open (no END yet)
};

bool ExpeReader::Statement(const std::vector<Word>& words)
{
    const Word& k = words[0];
    if (Keyword(k, "REPLICATIONS"))
        return Replications(words);
    if (Keyword(k, "FACTOR"))
        return OpenFactor(words);
    if (Keyword(k, "VAR"))
        return Var(words);
    if (Keyword(k, "LEVEL"))
        return Level(words);
    if (Keyword(k, "END"))
        return CloseFactor(words);
    return mReader.Fail("instruction inconnue " + Quoted(k.text) + " (REPLICATIONS, FACTOR, VAR, LEVEL, END, INCLUDE)");
}

bool ExpeReader::Replications(const std::vector<Word>& words)
{
    if (mOpen)
        return mReader.Fail("REPLICATIONS dans le facteur " + Quoted(mFactors.back().name) + " : END attendu");
    if (mReplicationsWhere.line != 0)
        return mReader.Fail("REPLICATIONS déjà donné ligne " + std::to_string(mReplicationsWhere.line));
    if (words.size() != 2)
        return mReader.Fail("REPLICATIONS attend un nombre de réplications");
    std::string message;
    if (!ReadInt(words[1], mReplications, message))
        return mReader.Fail(message);
    if (mReplications < 1)
        return mReader.Fail("le nombre de réplications doit être positif");
    mReplicationsWhere = mReader.Here();
    TLe(("\nréplications : " + std::to_string(mReplications)).c_str());
    return true;
}

bool ExpeReader::OpenFactor(const std::vector<Word>& words)
{
    if (mOpen)
        return mReader.Fail("FACTOR dans le facteur " + Quoted(mFactors.back().name) + " ouvert ligne " +
                            std::to_string(mFactors.back().where.line) + " : END attendu");
    if (words.size() != 2)
        return mReader.Fail("FACTOR attend un nom");
    Factor f;
    f.name = words[1].text;
    f.where = mReader.Here();
    // Nothing finds a factor by its name: a repeated one is allowed, and
    // said under "-Warn".
    for (const Factor& earlier : mFactors)
        if (earlier.name == f.name) {
            Warn("facteur " + Quoted(f.name) + " déjà déclaré ligne " + std::to_string(earlier.where.line));
            break;
        }
    mFactors.push_back(f);
    mOpen = true;
    TLe(("\nfacteur " + Quoted(f.name)).c_str());
    return true;
}

bool ExpeReader::Var(const std::vector<Word>& words)
{
    if (!mOpen)
        return mReader.Fail("VAR hors d'un facteur : FACTOR attendu");
    Factor& f = mFactors.back();
    if (!f.levels.empty())
        return mReader.Fail("VAR après le premier LEVEL du facteur " + Quoted(f.name));
    if (words.size() != 4)
        return mReader.Fail("VAR attend un type (INT, REAL, STRING), une classe et un descripteur");
    int type = Keyword(words[1], "INT") ? INT : Keyword(words[1], "REAL") ? DOUBLE
                                                 : Keyword(words[1], "STRING") ? STRING
                                                                               : -1;
    if (type < 0)
        return mReader.Fail("type de variable inconnu " + Quoted(words[1].text) + " (INT, REAL, STRING)");
    // A parameter set by two variables takes the later one's value: the
    // earlier one's levels then change nothing. Said under "-Warn".
    for (const Factor& other : mFactors)
        for (const Variable& v : other.variables)
            if (v.className == words[2].text && v.descName == words[3].text) {
                Warn("le paramètre " + Quoted(v.className) + " " + Quoted(v.descName) + " est déjà une variable du facteur " +
                     Quoted(other.name) + " (ligne " + std::to_string(other.where.line) + ")");
                break;
            }
    f.variables.push_back(Variable{type, words[2].text, words[3].text});
    TLe(("\n\tvariable " + words[1].text + " " + Quoted(words[2].text) + " " + Quoted(words[3].text)).c_str());
    return true;
}

bool ExpeReader::Level(const std::vector<Word>& words)
{
    if (!mOpen)
        return mReader.Fail("LEVEL hors d'un facteur : FACTOR attendu");
    Factor& f = mFactors.back();
    if (f.variables.empty())
        return mReader.Fail("LEVEL avant toute VAR du facteur " + Quoted(f.name));
    size_t given = words.size() - 1;
    if (given != f.variables.size())
        return mReader.Fail("LEVEL attend " + std::to_string(f.variables.size()) +
                            " valeur(s), une par VAR, et en donne " + std::to_string(given));
    std::vector<UnifiedValue> values(given);
    std::vector<std::string> texts(given);
    std::string message, shown;
    for (size_t i = 0; i < given; ++i) {
        const Word& w = words[i + 1];
        UnifiedValue& v = values[i];
        v.doubleValue = 0.0;
        switch (f.variables[i].type) {
        case INT:
            if (!ReadInt(w, v.intValue, message))
                return mReader.Fail(message);
            break;
        case DOUBLE:
            if (!ReadReal(w, v.doubleValue, message))
                return mReader.Fail(message);
            break;
        default:
            texts[i] = w.text;
            break;
        }
        shown += " " + Quoted(w.text);
    }
    f.levels.push_back(values);
    f.texts.push_back(texts);
    TLe(("\n\tmodalité " + std::to_string(f.levels.size() - 1) + " :" + shown).c_str());
    return true;
}

bool ExpeReader::CloseFactor(const std::vector<Word>& words)
{
    if (!mOpen)
        return mReader.Fail("END hors d'un facteur");
    if (words.size() != 1)
        return mReader.Fail("mots en trop après END");
    const Factor& f = mFactors.back();
    if (f.variables.empty())
        return mReader.Fail("le facteur " + Quoted(f.name) + " n'a aucune VAR");
    if (f.levels.empty())
        return mReader.Fail("le facteur " + Quoted(f.name) + " n'a aucun LEVEL");
    mOpen = false;
    return true;
}

bool ExpeReader::Finish(const Where& end)
{
    if (mOpen)
        return mReader.Fail(mFactors.back().where, "FACTOR sans END");
    if (mFactors.empty())
        return mReader.Fail(end, "aucun FACTOR : le plan d'expériences est vide");
    return true;
}

void ExpeReader::Build() const
{
    DeleteExpeSpecifications();
    FactorialDesignOfExperiment* design = new FactorialDesignOfExperiment();
    design->SetNbFactors(static_cast<int>(mFactors.size()));
    design->SetNbReplications(mReplications);
    for (const Factor& f : mFactors) {
        SerialDesignOfExperiment* s = new SerialDesignOfExperiment();
        s->SetName(f.name.c_str());
        s->SetNbVariables(static_cast<int>(f.variables.size()));
        s->SetNbModalities(static_cast<int>(f.levels.size()));
        for (const Variable& v : f.variables) {
            s->GetParamIds1()->push_back(CopyText(v.className.c_str()));
            s->GetParamIds2()->push_back(CopyText(v.descName.c_str()));
            s->GetParamTypes()->push_back(v.type);
            s->AddRow();
        }
        for (size_t m = 0; m < f.levels.size(); ++m) {
            for (size_t i = 0; i < f.variables.size(); ++i) {
                UnifiedValue* value = new UnifiedValue(f.levels[m][i]);
                if (f.variables[i].type == STRING)
                    value->stringValue = CopyText(f.texts[m][i].c_str());
                s->AddUnifiedValue(static_cast<int>(i), value);
            }
        }
        SerialDesignOfExperiment::AddInstance(s);
        design->AddElement(s);
    }
    design->SetCurrentSerialExpeDesignIndex(static_cast<int>(mFactors.size()) - 1);
    g_ZK_DOE = design;
}

} // namespace

Diagnostic ReadExpeFile(LexicalInputFile* file, FILE* in)
{
    NLe();
    TLe((std::string("Fichier du plan d'expériences ") + Quoted(file->GetFullName())).c_str());
    NLe();
    InputReader reader(file, in);
    ExpeReader design(reader);
    std::vector<Word> words;
    Where last{file->GetFullName(), 1};
    bool ok = true;
    while (ok && reader.Next(words)) {
        last = reader.Here();
        ok = design.Statement(words);
    }
    if (ok && !reader.Failed() && design.Finish(last))
        design.Build();
    NLe();
    return reader.GetDiagnostic();
}

} // namespace zk_parse

int Expe_Parser(LexicalInputFile* file)
{
    return zk_parse::RunParser(file, zk_parse::ReadExpeFile);
}
