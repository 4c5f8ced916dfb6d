#pragma once
// The client, label and chart screens of the reports menu and the client
// status tool, registered for their main menu items.

namespace quarv {

void RegistrarRelatoriosCadastros();

}  // namespace quarv
