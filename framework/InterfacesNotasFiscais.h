#pragma once
// Invoice register and generation, as the register framework uses it: the
// CFOP register form, offered while its main-menu item (CFOP1) is visible.
// The invoice subsystem makes it available by registering the screen of
// that item (RegistrarTela) at start-up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Interfaces.h"

namespace quarv {

const TTela* ClasseFormCFOP();
// The fiscal-note register (menu item NotasFiscais1).
const TTela* ClasseFormNotasFiscais();

// The PIS and COFINS CST lists (exits; with IncluirEntradas also the entry
// CSTs) and the CSOSN list of the fiscal-note register, each entry the code,
// " - " and its description, or the bare code. The invoice subsystem
// registers them at start-up; until then the lists are empty.
using TListaCST = std::function<std::vector<std::string>(bool IncluirEntradas, bool SoCodigos)>;
using TListaCSOSN = std::function<std::vector<std::string>(bool SoCodigos)>;
void RegistrarListasCST(TListaCST PIS, TListaCST COFINS, TListaCSOSN CSOSN);
std::vector<std::string> ListaCSTPISNotas(bool IncluirEntradas, bool SoCodigos);
std::vector<std::string> ListaCSTCOFINSNotas(bool IncluirEntradas, bool SoCodigos);
std::vector<std::string> ListaCSOSNNotas(bool SoCodigos);

// The fiscal note of a document (a sale, a transfer, an exchange, a
// delivery, a purchase entry), made by the invoice register's windows, which
// register themselves at start-up; until then "Gerar Nota Fiscal" says the
// screen is not available.
struct TNotaGeradaVenda {
    int IDNotaFiscal = 0;
    int TipoOperacao = 0;   // the dialog's operation-type item (0 "(automática)", 2 "Interestadual" ...)
};
class TGeracaoNotaVenda {
public:
    virtual ~TGeracaoNotaVenda() = default;
    // Shows "Gerar nota fiscal" for the document of the origin kind (0 a
    // sale, 3 a transfer, 4 a remittance, 5 a purchase entry, 6 a returned
    // sale, 7 a return of a remittance, 9 an exchange, 10 a delivery),
    // modally; false when cancelled.
    virtual bool GerarNota(int Numero, int TipoOrigem, TNotaGeradaVenda& Nota) = 0;
    // Opens the note register on the note, not modal, as a new instance that
    // stays open after a save; ModoIdDest 1 sets the register module's mode
    // of determining the destination indicator, -1 keeps the setting's.
    virtual void AbrirNota(int IDNotaFiscal, int ModoIdDest) = 0;
};
void RegistrarGeracaoNotaVenda(std::shared_ptr<TGeracaoNotaVenda> Geracao);
// The dialog for a document of the kind ("Esta tela não está disponível
// nesta versão." before the note windows registered); false when cancelled.
bool GerarNotaOrigem(int Numero, int TipoOrigem, TNotaGeradaVenda& Nota);
// The note just generated in its register: any operation type other than
// "(automática)" and "Interestadual" decides the destination indicator by
// the operation.
void AbrirNotaGerada(const TNotaGeradaVenda& Nota);

}  // namespace quarv
