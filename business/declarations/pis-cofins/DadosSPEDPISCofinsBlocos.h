#pragma once
// The builders of blocks F, M and 1 of the EFD-Contribuições file (block M
// from the month's PIS/COFINS assessments), registered with the generator.
namespace quarv {

class TDMSPEDPISCofins;

void GerarBlocoF(TDMSPEDPISCofins& dm);
void GerarBlocoM(TDMSPEDPISCofins& dm);
void GerarBloco1(TDMSPEDPISCofins& dm);
// Registers the three builders (the program does it at start-up).
void RegistrarBlocosApuracaoEFD();

}  // namespace quarv
