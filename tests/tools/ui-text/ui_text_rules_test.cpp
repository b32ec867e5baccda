// The interface-text table's rules, each broken by one row of a small table; and the rows the
// rules must let through (the typographic forms of the six languages).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_text_rules.hpp"

namespace {

std::string table(const std::vector<std::string>& rows) {
  std::string out = "# a comment\n" + std::string(ui_text::HEADER) + "\n\n";
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

// Joins the problems into one text, a "line: message" entry each, in the order table_problems
// returns them. An empty result means the table passed; a test for a broken rule searches the text
// for part of its message.
std::string all_problems(const std::string& tsv) {
  std::string out;
  for (const ui_text::Problem& p : ui_text::table_problems(tsv)) {
    out += std::to_string(p.line) + ": " + p.message + "\n";
  }
  return out;
}

// A row is the German key followed by English, French, Italian, Spanish and Portuguese, split by
// tabs. The straight apostrophe in "Bolle d'acqua" passes here, while "L'esame" is refused in the
// next test, so the exception does not cover Italian as a whole. "%%" passes as a literal percent
// sign.
TEST(UiTextRules, RowsInTheSixLanguagesConventionsPass) {
  const std::string tsv = table({
      "Gut!\tGood!\tBien !\tBene!\t¡Bien!\tBoa!",
      "NOCH EINE RUNDE?\tONE MORE ROUND?\tENCORE UNE PARTIE ?\tUN’ALTRA PARTITA?\t¿OTRA "
      "PARTIDA?\tMAIS UMA PARTIDA?",
      "%s · Combo %d · Zug %d\\nSchwierigkeit: Züge %.2f + Combo %.2f\t%s · Combo %d · Move "
      "%d\\nDifficulty: moves %.2f + combo %.2f\t%s · Combo %d · Coup %d\\nDifficulté : coups "
      "%.2f + combo %.2f\t%s · Combo %d · Mossa %d\\nDifficoltà: mosse %.2f + combo %.2f\t%s · "
      "Combo %d · Jugada %d\\nDificultad: jugadas %.2f + combo %.2f\t%s · Combo %d · Jogada "
      "%d\\nDificuldade: jogadas %.2f + combo %.2f",
      "%dx Combo!\t%dx Combo!\tCombo x%d !\tCombo x%d!\t¡Combo x%d!\tCombo x%d!",
      "Gleich geht’s los …\tGetting ready …\tPréparation …\tPreparazione …\tPreparando …\t"
      "Preparando …",
      "Wasserblubbern\tWater bubbles\tBulles d’eau\tBolle d'acqua\tBurbujas de agua\tBolhas de "
      "água",
      // A translation that is a key with the same translation ("Sound" of "Ton").
      "Ton\tSound\tSon\tSuono\tSonido\tSom",
      "Sound\tSound\tSon\tSuono\tSonido\tSom",
      "100 %% sicher\t100 %% sure\t100 %% sûr\t100 %% sicuro\t100 %% seguro\t100 %% seguro",
  });
  // Comparing with an empty text, not counting problems, makes a failure print each offending line
  // and its message.
  EXPECT_EQ(all_problems(tsv), "");
  // Index 2 is the third data row, as the comment, header and blank line give no rows. The file
  // holds a backslash and an n in this key, and read_table turns them into a real line break.
  EXPECT_EQ(ui_text::read_table(tsv).rows.at(2).key,
            "%s · Combo %d · Zug %d\nSchwierigkeit: Züge %.2f + Combo %.2f");
}

TEST(UiTextRules, EveryRuleNamesTheRowThatBreaksIt) {
  struct Case {
    const char* rule;
    std::string row;
    const char* message;
  };
  // Each row should break the rule it is listed under, and its message is a fragment that tells
  // this rule from the others. Where a sign is wrong in itself, as in "%5d", all six cells carry
  // it, so the placeholders still agree and the percent check has to find it. In the UTF-8 case
  // the byte C3 opens a two-byte character, but a tab follows it. "%d : %s" has the right
  // placeholders in the wrong order, which would hand printf-style formatting arguments of the
  // wrong type.
  const std::vector<Case> cases = {
      {"five translations", "Leer\tEmpty\tVide\tVuoto\tVacío", "five translations, found 5"},
      {"no empty text", "Leer\tEmpty\t\tVuoto\tVacío\tVazio", "French \"\": is empty"},
      {"no spaces at the ends", "Leer\tEmpty \tVide\tVuoto\tVacío\tVazio",
       "starts or ends with a space"},
      {"only \\n escapes", "Leer\tEmpty\\t\tVide\tVuoto\tVacío\tVazio", "backslash"},
      {"valid UTF-8", "Leer\tEmpty\tVid\xC3\tVuoto\tVacío\tVazio", "not valid UTF-8"},
      {"same placeholders", "STUFE %d\tLEVEL %s\tNIVEAU %d\tLIVELLO %d\tNIVEL %d\tNÍVEL %d",
       "English \"LEVEL %s\": has other placeholders"},
      {"placeholders in order", "%s: %d\t%s: %d\t%d : %s\t%s: %d\t%s: %d\t%s: %d",
       "French \"%d : %s\": has other"},
      {"the same decimals", "Zeit %.2f\tTime %.1f\tTemps %.2f\tTempo %.2f\tTiempo %.2f\tTempo %.2f",
       "English \"Time %.1f\": has other placeholders"},
      {"no stray percent sign", "Rabatt %\tDiscount %\tRemise %\tSconto %\tDescuento %\tDesconto %",
       "key \"Rabatt %\": has a percent sign that is no placeholder"},
      {"no width or flags", "%5d Punkte\t%5d points\t%5d points\t%5d punti\t%5d puntos\t%5d pontos",
       "has a percent sign that is no placeholder"},
      {"same line breaks", "A\\nB\tA B\tA\\nB\tA\\nB\tA\\nB\tA\\nB",
       "English \"A B\": has another number of line breaks"},
      {"French space before !", "Gut!\tGood!\tBien!\tBene!\t¡Bien!\tBoa!",
       "French \"Bien!\": needs a plain space"},
      {"French space before :",
       "Farben: Original\tColors: original\tCouleurs: originales\t"
       "Colori: originali\tColores: originales\tCores: originais",
       "French \"Couleurs: "},
      {"French plain space, not a no-break space", "Gut!\tGood!\tBien\u00A0!\tBene!\t¡Bien!\tBoa!",
       "needs a plain space"},
      {"Spanish ¡", "Gut!\tGood!\tBien !\tBene!\tBien!\tBoa!",
       "Spanish \"Bien!\": must open every"},
      {"Spanish ¿", "Wer?\tWho?\tQui ?\tChi?\tQuién?\tQuem?", "Spanish \"Quién?\": must open"},
      {"Spanish ¡ closed", "Gut!\tGood!\tBien !\tBene!\t¡Bien\tBoa!", "must open every"},
      {"typographic apostrophe",
       "Los geht’s\tLet's play\tC’est parti\tIniziamo\tVamos a "
       "jugar\tVamos jogar",
       "English \"Let's play\": writes the apostrophe as U+0027"},
      {"the key's apostrophe too",
       "Los geht's\tLet’s play\tC’est parti\tIniziamo\tVamos a "
       "jugar\tVamos jogar",
       "key \"Los geht's\": writes the apostrophe"},
      {"only the one Italian exception",
       "Ein Test\tA test\tUn test\tL'esame\tUna prueba\tUm "
       "teste",
       "Italian \"L'esame\": writes the apostrophe"},
      {"space before the ellipsis", "Gleich …\tSoon…\tBientôt …\tPresto …\tPronto …\tLogo …",
       "English \"Soon…\": needs a plain space before the ellipsis"},
      {"spaces around the middle dot", "A · B\tA ·B\tA · B\tA · B\tA · B\tA · B",
       "English \"A ·B\": needs a plain space on both sides"},
  };
  for (const Case& c : cases) {
    // All cases share the two checks below, so a failure needs the rule's name to show which row
    // caused it.
    SCOPED_TRACE(c.rule);
    const std::string problems = all_problems(table({c.row}));
    // A search, not an equality, because one row can raise several problems: "Rabatt %" has the
    // stray sign in every cell.
    EXPECT_NE(problems.find(c.message), std::string::npos) << problems;
    EXPECT_EQ(problems.rfind("4: ", 0), 0u) << "the row's line: " << problems;
  }
}

// These rules need more than one row, or the file as a whole, so they do not fit the one-row cases
// above.
TEST(UiTextRules, TableWideRules) {
  // A key given twice.
  EXPECT_NE(all_problems(table({"Leer\tEmpty\tVide\tVuoto\tVacío\tVazio",
                                "Leer\tBlank\tVide\tVuoto\tVacío\tVazio"}))
                .find("was given on line 4 already"),
            std::string::npos);
  // A translation that is another key with another translation: a second lookup would change
  // the text shown.
  const std::string twice = all_problems(table(
      {"Stumm\tMute\tMuet\tMuto\tSilencio\tMudo", "Mute\tSilent\tMuet\tMuto\tSilencio\tMudo"}));
  EXPECT_NE(twice.find("English \"Mute\" of \"Stumm\" is itself a key (line 5) with the "
                       "translation \"Silent\""),
            std::string::npos)
      << twice;
  // The header, and plain line ends.
  EXPECT_NE(all_problems("key\ten\tfr\n").find("header"), std::string::npos);
  // The carriage return lands just before the line feed that table() adds, as in a file saved with
  // Windows line ends.
  EXPECT_NE(all_problems(table({"Leer\tEmpty\tVide\tVuoto\tVacío\tVazio\r"})).find("carriage"),
            std::string::npos);
  // A file with no content must be reported, since an empty list of problems would count as a
  // pass.
  EXPECT_NE(all_problems("").find("empty"), std::string::npos);
}

// Follows a line break through both steps: the two characters in the file become a real line break
// in the row, and table_source has to write it as an escape again, because an ordinary C++ string
// literal cannot run over a line end.
TEST(UiTextRules, TableSourceEscapesWhatCppNeeds) {
  const ui_text::Table t = ui_text::read_table(
      table({"Sag \"Hallo\"\\nJetzt\tSay \"hello\"\\nNow\tDis « salut »\\nMaintenant\tDi’ "
             "ciao\\nOra\tDi hola\\nAhora\tDiga olá\\nAgora"}));
  ASSERT_EQ(t.rows.size(), 1u);
  const std::string source = ui_text::table_source(t.rows, "t.tsv");
  // The raw literal compares backslashes as they stand: each inner quote must have gained one, and
  // the break must appear as a backslash and an n.
  EXPECT_NE(source.find(R"({"Sag \"Hallo\"\nJetzt",)"), std::string::npos) << source;
  EXPECT_NE(source.find("std::span<const UiTextRow> ui_text_table()"), std::string::npos);
}

}  // namespace
