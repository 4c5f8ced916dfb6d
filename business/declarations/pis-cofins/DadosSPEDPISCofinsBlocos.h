#pragma once
// The builders of blocks A, D, F, M and 1 of the EFD-Contribuições file
// (block A the service documents, block D the transport and communication
// documents, block M the month's PIS/COFINS assessments), registered with the
// generator.
namespace quarv {

namespace efd {
struct TRegistroD010;
}
class TDMSPEDPISCofins;

// Block A: the services taken and the service notes of each establishment.
void GerarBlocoA(TDMSPEDPISCofins& dm);
// D200 with D201/D205 of the transport documents an establishment issued (-1
// the head office, else the index of the branch); its D010 is made when there
// is one.
void GerarRegistrosD200(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice);
// D100 with D101/D105 and D500 with D501/D505 of an establishment (-1 the
// head office, else the index of the branch), into its D010.
void GerarRegistrosD100(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice);
void GerarRegistrosD500(TDMSPEDPISCofins& dm, efd::TRegistroD010*& D010, int Indice);
void GerarBlocoD(TDMSPEDPISCofins& dm);
void GerarBlocoF(TDMSPEDPISCofins& dm);
void GerarBlocoM(TDMSPEDPISCofins& dm);
// Before any block is built: the month's sales owe a contribution that has no
// assessment of the period; the user is told as block M tells it.
void ExigirApuracoesDoPeriodo(TDMSPEDPISCofins& dm);
void GerarBloco1(TDMSPEDPISCofins& dm);
// Registers the five builders (the program does it at start-up).
void RegistrarBlocosApuracaoEFD();

}  // namespace quarv
