// The media controls, registered with the other control classes.
#include "media/movies/movie_player.h"
#include "media/notes/note_player.h"
#include "media/sound/sound_object.h"
#include "ui/windows/window_classes.h"

namespace vx {

namespace {
void RegisterMediaControlClasses() {
  RegisterNotePlayerClass();
  RegisterMoviePlayerClass();
}
}  // namespace

void InstallMediaControls() {
  InstallMedia();
  ui::AddControlClassRegistrar(&RegisterMediaControlClasses);
}

}  // namespace vx
