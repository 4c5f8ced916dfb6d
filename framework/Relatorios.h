#pragma once
// The templates delivered with the program: every report window names one of
// these, and the start-up import takes each file found in the report folder
// into the report store under its name and title.

namespace quarv {

// Registers the delivered templates into the catalogue, in their fixed order
// ("RelatorioBase" first), once: a second call does nothing until the
// catalogue is freed. Touches neither files nor the database.
void RegistrarRelatoriosPadrao();

}  // namespace quarv
