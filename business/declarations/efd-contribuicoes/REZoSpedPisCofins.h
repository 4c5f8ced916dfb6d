#pragma once
// The EFD-Contribuições (PIS/COFINS) file component: it owns the register
// model of every block, writes the blocks in the layout's order and closes
// the file with block 9 and its counts.
//
// The caller fills the blocks, sets DT_INI, DT_FIN, Path and Arquivo and
// calls GravarArquivo. The file is written under a temporary name in its
// folder and renamed when complete: a failed write raises, leaves no file
// under the final name (an older file stays) and keeps the model, so the
// same call can be repeated; after a successful write the model is cleared.
#include <memory>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_0.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_1.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_9.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_A.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C_Events.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_D.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_F.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_I.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_M.h"
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_P.h"

namespace quarv {
class TArquivoTemporario;
}

namespace quarv::efd {

class TREZoSPEDPisCofins {
public:
    TREZoSPEDPisCofins();
    ~TREZoSPEDPisCofins();
    TREZoSPEDPisCofins(const TREZoSPEDPisCofins&) = delete;
    TREZoSPEDPisCofins& operator=(const TREZoSPEDPisCofins&) = delete;

    // The folder, ending with the path separator when not empty (a stored
    // folder ending with "\" is kept as it is).
    const std::string& Path() const { return FPath; }
    void SetPath(std::string_view Valor);
    // The file name; a value with a folder also sets Path.
    const std::string& Arquivo() const { return FArquivo; }
    void SetArquivo(std::string_view Valor);
    int LinhasBuffer() const { return FArquivoTXT.LinhasBuffer(); }
    void SetLinhasBuffer(int Valor) { FArquivoTXT.SetLinhasBuffer(Valor); }
    const std::string& Delimitador() const { return FDelimitador; }
    void SetDelimitador(std::string Valor);
    bool ReplaceDelimitador() const { return FReplaceDelimitador; }
    void SetReplaceDelimitador(bool Valor);
    bool TrimString() const { return FTrimString; }
    void SetTrimString(bool Valor);
    const std::string& CurMascara() const { return FCurMascara; }
    void SetCurMascara(std::string Valor);
    const TErrorEvent& OnError() const { return FOnError; }
    void SetOnError(TErrorEvent Valor);
    rtl::TDateTime DT_INI() const { return FDT_INI; }
    void SetDT_INI(rtl::TDateTime Valor);
    rtl::TDateTime DT_FIN() const { return FDT_FIN; }
    void SetDT_FIN(rtl::TDateTime Valor);
    bool Inicializado() const { return FInicializado; }
    const TREZoTXTClass& ArquivoTXT() const { return FArquivoTXT; }

    TBloco_0& Bloco_0() { return FBloco_0; }
    TBloco_A& Bloco_A() { return FBloco_A; }
    TBloco_C& Bloco_C() { return FBloco_C; }
    TBloco_D& Bloco_D() { return FBloco_D; }
    TBloco_F& Bloco_F() { return FBloco_F; }
    TBloco_I& Bloco_I() { return FBloco_I; }
    TBloco_M& Bloco_M() { return FBloco_M; }
    TBloco_P& Bloco_P() { return FBloco_P; }
    TBloco_1& Bloco_1() { return FBloco_1; }
    TBloco_9& Bloco_9() { return FBloco_9; }
    TEventsBloco_C& EventsBloco_C() { return FEventsBloco_C; }

    // Starts a file: checks the period and the name, prepares the blocks and
    // zeroes every count. Nothing happens when a file is already started.
    void IniciaGeracao();
    // Writes the whole file (see the top of this file).
    void GravarArquivo();
    // With it set, GravarArquivo holds the written file to the layout's rules
    // of its contents before putting it in place (ConferirConteudo); the
    // program's files set it, a file of loose registers leaves it off.
    void SetConferirConteudo(bool Valor) { FConferirConteudo = Valor; }
    // Each writes its block, first writing every earlier block not yet
    // written. With Fechar clear (blocks A and C) the registers added so far
    // are written and the block stays open for a later call.
    void GravarBloco_0();
    void GravarBloco_A(bool Fechar = true);
    void GravarBloco_C(bool Fechar = true);
    void GravarBloco_D();
    void GravarBloco_F();
    void GravarBloco_I();
    void GravarBloco_M();
    void GravarBloco_P();
    void GravarBloco_1();
    void GravarBloco_9();
    // Every block emptied, blocks A … 1 marked without data.
    void LimparBlocos();

private:
    void MarcarBlocosSemDados();
    void ParaTodosOsBlocos(const std::function<void(TREZoSPED&)>& Acao);
    void GravarBlocoEFD(TBlocoEFD& Bloco, bool Fechar);
    void Entrada9900(const std::string& Registro, int Quantidade);
    void Descartar();
    // The written temporary file against the layout's rules of its contents
    // (ConferenciaEFD.h): EConteudoEFD naming each register that breaks one,
    // so that the file is never put in place.
    void ConferirConteudo() const;

    TREZoTXTClass FArquivoTXT;
    std::string FArquivo;
    bool FInicializado = false;
    bool FConferirConteudo = false;
    TErrorEvent FOnError;
    rtl::TDateTime FDT_INI = 0;
    rtl::TDateTime FDT_FIN = 0;
    std::string FPath;
    std::string FDelimitador;
    bool FReplaceDelimitador = true;
    bool FTrimString = true;
    std::string FCurMascara;
    TBloco_0 FBloco_0;
    TBloco_A FBloco_A;
    TBloco_C FBloco_C;
    TBloco_D FBloco_D;
    TBloco_F FBloco_F;
    TBloco_I FBloco_I;
    TBloco_M FBloco_M;
    TBloco_P FBloco_P;
    TBloco_1 FBloco_1;
    TBloco_9 FBloco_9;
    TEventsBloco_C FEventsBloco_C{*this};
    std::unique_ptr<TArquivoTemporario> FTemporario;
};

// Block I exists from this date on.
rtl::TDateTime DataInicioBlocoI();   // 2014-01-01

}  // namespace quarv::efd
