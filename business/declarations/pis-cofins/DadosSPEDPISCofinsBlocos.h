#pragma once
// The builders of blocks D, F, M and 1 of the EFD-Contribuições file (block
// D the daily summaries of the CT-e issued, block M the month's PIS/COFINS
// assessments), registered with the generator.
namespace quarv {

namespace efd {
struct TRegistroD010;
}
class TDMSPEDPISCofins;

// D200 with D201/D205 of the head office; D010 is made when there is one.
void GerarRegistrosD200(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010);
void GerarBlocoD(TDMSPEDPISCofins& dm);
void GerarBlocoF(TDMSPEDPISCofins& dm);
void GerarBlocoM(TDMSPEDPISCofins& dm);
void GerarBloco1(TDMSPEDPISCofins& dm);
// Registers the four builders (the program does it at start-up).
void RegistrarBlocosApuracaoEFD();

}  // namespace quarv
