/*
 * Builds a translator from a fixed table that is keyed by the German source text. Each row is
 * entered once per target language, and the device's language is selected at the end. The sources
 * are the header's constants, so code that looks up the same constant finds the row.
 */
#include "game/stand_in_texts.hpp"

#include "engine/os/os_info.hpp"

namespace game {

namespace {

// The fields are filled by position and share one type, so swapped columns would compile and show
// the wrong language.
struct Entry {
  std::string_view source;
  std::string_view en, fr, it, es, pt;
};

// Columns run en, fr, it, es, pt after the source. German has no column because the source is the
// German text.
constexpr Entry kTexts[] = {
    {SAVE_FAILED_NOTICE, "Progress could not be saved.",
     "La progression n’a pas pu être enregistrée.", "Non è stato possibile salvare i progressi.",
     "No se ha podido guardar el progreso.", "Não foi possível salvar o progresso."},
    {UNREADABLE_RECORDS_NOTICE, "Saved progress could not be read.",
     "La progression enregistrée n’a pas pu être lue.",
     "Non è stato possibile leggere i progressi salvati.",
     "No se ha podido leer el progreso guardado.", "Não foi possível ler o progresso salvo."},
    {ALREADY_RUNNING_NOTICE, "Plinvor is already running. This second window closes in a moment.",
     "Plinvor est déjà ouvert. Cette deuxième fenêtre va se fermer.",
     "Plinvor è già aperto. Questa seconda finestra si chiude tra poco.",
     "Plinvor ya está abierto. Esta segunda ventana se cerrará enseguida.",
     "O Plinvor já está aberto. Esta segunda janela vai fechar daqui a pouco."},
};

}  // namespace

// Returns a fresh translator on each call, with three rows in five languages, fifteen entries in
// all.
engine::Translator stand_in_texts() {
  engine::Translator texts;
  for (const Entry& entry : kTexts) {
    texts.add("en", entry.source, entry.en);
    texts.add("fr", entry.source, entry.fr);
    texts.add("it", entry.source, entry.it);
    texts.add("es", entry.source, entry.es);
    texts.add("pt", entry.source, entry.pt);
  }
  texts.set_language(engine::locale_language_code());
  return texts;
}

}  // namespace game
