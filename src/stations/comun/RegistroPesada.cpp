#include "RegistroPesada.h"
#include "data/TextoErrorBase.h"
#include "CabeceraEstacion.h"
#include "MarcasStock.h"
#include "data/Busqueda.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "data/UsuarioSesion.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumeroTecleado.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

Rechazo avisoMenorRegistro()
{
    return {QStringLiteral("El kilaje ingresado es menor al minimo permitido!"), ui::vbOKOnly | ui::vbCritical,
            QStringLiteral("Aviso"), RegistroPesada::kKilos};
}

Rechazo avisoMayorRegistro()
{
    return {QStringLiteral("El kilaje ingresado es mayor al maximo permitido!"), ui::vbOKOnly | ui::vbCritical,
            QStringLiteral("Aviso"), RegistroPesada::kKilos};
}

} // namespace

RegistroPesada::RegistroPesada(DB_Dll& db, Limites limites, Ajustes ajustes)
    : m_db(db), m_limites(limites), m_ajustes(std::move(ajustes)), m_preparacion(db, m_ajustes.usuario, m_ajustes.estacion)
{
}

RegistroPesada::Limites RegistroPesada::Limites::Leer(const std::function<QString(const QString&)>& cfg)
{
    const double minimo = Val(cfg(QStringLiteral("Romaneo_PesoMinimoValido")));
    const double maximo = Val(cfg(QStringLiteral("Romaneo_PesoMaximoValido")));
    return {minimo == 0 ? 5 : minimo, maximo == 0 ? 600 : maximo};
}

QString RegistroPesada::Limites::TextoMinimo() const
{
    return QStringLiteral("Minimo Permitido : ") + OperatorText(Variant(minimo)) + QStringLiteral(" kg");
}

QString RegistroPesada::Limites::TextoMaximo() const
{
    return QStringLiteral("Maximo Permitido : ") + OperatorText(Variant(maximo)) + QStringLiteral(" kg");
}

QString RegistroPesada::CondicionSinEmpacar()
{
    // Output pieces and boxes carry the document that took them in the same column.
    return QStringLiteral(" AND ") + MarcasStock::Libre(MarcasStock::Tabla::Salida);
}

QString RegistroPesada::TextoPeso(Money peso)
{
    return OperatorText(Variant(peso));
}

std::vector<Rechazo> RegistroPesada::Limites::Avisos(Money peso) const
{
    std::vector<Rechazo> avisos;
    // With the minimum above the maximum a weight between them breaks both.
    if (peso < Money::fromDouble(minimo))
        avisos.push_back(avisoMenorRegistro());
    if (peso > Money::fromDouble(maximo))
        avisos.push_back(avisoMayorRegistro());
    return avisos;
}

Rechazo RegistroPesada::AvisoPesoInvalido()
{
    return {QStringLiteral("El peso ingresado no es un numero valido!"), ui::vbOKOnly | ui::vbInformation,
            QStringLiteral("Aviso"), kKilos};
}

std::optional<Rechazo> RegistroPesada::AvisoNoEsNumero(const QString& peso)
{
    const QString texto = peso.trimmed();
    if (texto.isEmpty() || NumeroTecleado(texto))
        return std::nullopt;
    if (!EsNumeroTecleado(texto))
        return AvisoPesoInvalido();
    // A number beyond what an amount holds lies beyond every limit on its side.
    return texto.startsWith(QLatin1Char('-')) ? avisoMenorRegistro() : avisoMayorRegistro();
}

std::vector<Rechazo> RegistroPesada::Limites::Avisos(const QString& peso) const
{
    // Told as no number (or beyond every limit), not as a number below the
    // minimum, before any conversion.
    if (std::optional<Rechazo> no = AvisoNoEsNumero(peso))
        return {*no};
    return Avisos(TextToMoney(peso));
}

std::optional<Rechazo> RegistroPesada::AvisoBultos(const QString& bultos)
{
    if (EnteroEnRango(bultos))
        return std::nullopt;
    // Digits alone, not all zeros, name a count the column cannot hold: the
    // range says so. Any other text is no count of pieces.
    QStringView t = QStringView(bultos).trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t = t.mid(1);
    bool digitos = !t.isEmpty();
    bool ceros = true;
    for (const QChar c : t) {
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        ceros = ceros && c == QLatin1Char('0');
    }
    const QString texto = digitos && !ceros ? EnteroFueraDeRango(QStringLiteral("Piezas"))
                                            : QStringLiteral("Debe informar la cantidad de piezas para la caja!");
    return Rechazo{texto, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"), kBultos};
}

Rechazo RegistroPesada::AvisoPesoCopiado()
{
    return {QStringLiteral("El peso fue copiado de la grilla: pese la pieza o ingrese su peso"), ui::vbOKOnly | ui::vbInformation,
            QStringLiteral("Aviso"), kKilos};
}

QDateTime RegistroPesada::ahora(const Variant& leida) const
{
    if (m_ajustes.fechaServidor)
        return m_ajustes.fechaServidor();
    // The server's own value, to the whole second; without one, the clock's own
    // fallbacks.
    const QDateTime valor = leida.toDateTime();
    if (!valor.isValid())
        return ModGlobal::FechaServidor();
    // Moving a local time costs a time-zone lookup: only when there is a fraction.
    const int fraccion = valor.time().msec();
    return fraccion == 0 ? valor : valor.addMSecs(-fraccion);
}

bool RegistroPesada::validar(const Pesada& pesada, Resultado& r, QString& fechaElaboracion, Money& peso)
{
    const QString& codigo = pesada.producto;
    if (codigo.trimmed().isEmpty()) {
        r.Negar({QStringLiteral("Debe informar el articulo!"), ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso"), kProducto});
        return false;
    }
    if (pesada.bultos)
        if (std::optional<Rechazo> no = AvisoBultos(*pesada.bultos)) {
            r.Negar(*no);
            return false;
        }
    // An unknown product is refused as the product field refuses it, before
    // anything is written. The same read brings the server's clock (read once per
    // confirmation) and only the column shown.
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT TOP 1 getDate() AS fecha, Descripcion FROM V_MA_ARTICULOS with(nolock) "
                                       "WHERE LTRIM(RTRIM(idarticulo)) =")
                            + Busqueda::Texto(codigo.trimmed()),
                        rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true);
    if (LecturaFallida(m_db, nullptr, {}, &rs)) {
        r.lecturaFallida = true;
        return false;
    }
    if (rs.EOF_()) {
        r.Negar({QStringLiteral("El articulo ingresado no existe!"), ui::vbOKOnly | ui::vbInformation,
                 QStringLiteral("Aviso al operador..."), kProducto});
        return false;
    }
    r.descripcionProducto = gUtilidades().ValorATexto(rs.Fields(1).Value());
    r.fechaAlta = ahora(rs.Fields(0).Value());
    fechaElaboracion = Format(Variant(r.fechaAlta), QStringLiteral("dd/mm/yyyy"));
    // A weight that is no number is told as such; only a number is converted.
    r.avisos = m_limites.Avisos(pesada.kilos);
    if (!r.avisos.empty())
        return false;
    peso = gUtilidades().TextoAMoneda(pesada.kilos);
    r.pesoTexto = TextoPeso(peso);
    return true;
}

RegistroPesada::Resultado RegistroPesada::Validar(const Pesada& pesada)
{
    Resultado r;
    QString fecha;
    Money peso;
    validar(pesada, r, fecha, peso);
    return r;
}

RegistroPesada::Resultado RegistroPesada::ValidarNueva(const Pesada& pesada)
{
    if (pesada.pesoCopiado)
        return Resultado().Negar(AvisoPesoCopiado());
    return Validar(pesada);
}

RegistroPesada::Resultado RegistroPesada::Registrar(const Pesada& pesada)
{
    Resultado r;
    QString fechaElaboracion;
    Money peso;
    // A weight copied from a recorded row was never weighed: it serves a
    // reprint or a correction of that row, not a new one.
    if (pesada.pesoCopiado)
        return r.Negar(AvisoPesoCopiado());
    if (!validar(pesada, r, fechaElaboracion, peso))
        return r;

    // The run, the lot and the sheet go into the statement as numbers.
    const qint64 preparacion = EnteroEnRango(pesada.preparacion).value_or(0);
    if (preparacion <= 0) {
        r.Negar({QStringLiteral("La orden de produccion '") + pesada.preparacion + QStringLiteral("' no es un numero valido"),
                 ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")});
        return r;
    }
    qint64 tropa = 0;
    qint64 planilla = 0;
    auto numero = [&](const QString& texto, qint64* n) {
        return (pesada.bultos && texto.trimmed().isEmpty()) || parseWholeNumber(texto, n);
    };
    if (!numero(pesada.tropa, &tropa) || !numero(pesada.planilla, &planilla)) {
        // A database that takes no change refused the stamps that bring input
        // pieces into the run: that is what the operator is told, not to go and
        // give a piece.
        if (std::optional<Rechazo> no = BaseSinCambios(m_db, {QString(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso")}))
            return r.Negar(*no);
        r.Negar({QStringLiteral("debe informar la pieza"), ui::vbOKOnly | ui::vbInformation, QString(), kPieza});
        return r;
    }

    // Every way out that did not commit rolls back.
    TransaccionGuardada transaccion(m_db);
    // The sequence is taken inside the transaction, which holds the database's
    // write lock, so two stations recording in one run never share a number: the
    // batch that opens it reads the run's highest one.
    transaccion.MarcarAbierta();
    ado::Recordset mayor;
    m_db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION\r\n") + m_preparacion.SentenciaAperturaPesada(preparacion),
                            nullptr, &mayor);
    if (const std::optional<Rechazo> no = RechazoDe(m_db, &transaccion))
        return r.Negar(*no);
    // The same read tells whether the run was finished (by another station, or
    // by a packing order's label run): it takes no piece then.
    if (!m_ajustes.finalizadaAdmitida && PreparacionEstacion::Finalizada(mayor)) {
        transaccion.Deshacer();
        return r.Negar(CabeceraEstacion::AvisoFinalizada(preparacion));
    }
    r.secuencia = PreparacionEstacion::SiguienteSecuencia(
        mayor, m_ajustes.estacion.fuente, m_ajustes.dadas ? m_ajustes.dadas->Minima(preparacion, m_db.Reconexiones()) : 0);

    // One batch, written into one buffer: the session user the database's audit
    // records, the insert, and its identity (a server answers SCOPE_IDENTITY()
    // only for the batch that inserted the row).
    SentenciaSQL insercion = SentenciaSQL::Insertar(m_ajustes.estacion.piezas);
    insercion.numero(QStringLiteral("IDPLANILLA"), Variant(planilla))
        .numero(QStringLiteral("IDTROPA"), Variant(tropa))
        .numero(QStringLiteral("ORDEN"), Variant(0))
        // The weight's literal from the amount itself: the same text its shown
        // form gives (an amount reads back from either as itself).
        .numero(QStringLiteral("KG"), Variant(peso))
        .texto(QStringLiteral("idArticulo"), Variant(gUtilidades().AlinearDerecha(pesada.producto.trimmed(), Variant(25))))
        .numero(QStringLiteral("SECUENCIA"), Variant(r.secuencia))
        .texto(QStringLiteral("FechaElaboracion"), Variant(fechaElaboracion))
        .fecha(QStringLiteral("FechaAlta"), r.fechaAlta)
        .numero(QStringLiteral("idpreparacion"), Variant(preparacion));
    // The key as the station writes it: by the numeric rule (an empty key is 0)
    // or as its text.
    if (m_ajustes.estacion.claveNumerica)
        insercion.literal(QStringLiteral("ClaveRomaneo"), m_db.SQLValue(Variant(pesada.pieza), QStringLiteral("@")));
    else
        insercion.texto(QStringLiteral("ClaveRomaneo"), Variant(pesada.pieza));
    if (pesada.bultos)
        insercion.literal(QStringLiteral("Bultos"), WholeText(EnteroEnRango(*pesada.bultos).value_or(0)))
            .numero(QStringLiteral("congelado"), Variant(int(pesada.congelado)))
            .numero(QStringLiteral("alvacio"), Variant(int(pesada.alvacio)));
    QString lote;
    lote.reserve(640);
    lote += SentenciaUsuarioSesion(m_db, m_ajustes.usuario);
    lote += QStringLiteral("\r\n");
    insercion.agregarA(m_db, lote);
    lote += QStringLiteral("\r\nSELECT SCOPE_IDENTITY()");
    ado::Recordset respuesta;
    m_db.EjecutaConsultaSQL(lote, nullptr, &respuesta);
    if (const std::optional<Rechazo> no = RechazoDe(m_db, &transaccion))
        return r.Negar(*no);

    const bool conFila = respuesta.State() != 0 && !respuesta.EOF_();
    const Variant valor = conFila ? respuesta.Fields(0).Value() : Variant::null();
    const qint64 identidad = valor.isNull() ? 0 : valor.toLong();
    if (identidad <= 0) {
        const std::optional<ado::Error> error = PrimerError(m_db);
        transaccion.Deshacer();
        r.Negar({QStringLiteral("No se pudo obtener el ID \r\n") + (error ? TextoErrorBase(*error) : QString())});
        return r;
    }
    transaccion.Confirmar();
    if (const std::optional<Rechazo> no = RechazoDe(m_db, &transaccion))
        return r.Negar(*no);
    r.id = identidad;
    if (m_ajustes.dadas)
        m_ajustes.dadas->Anotar(preparacion, r.secuencia, m_db.Reconexiones());
    return r;
}

RegistroPesada::Confirmacion RegistroPesada::RegistrarEnCorrida(const Pesada& pesada, bool conPieza, qint64& abierta)
{
    Confirmacion c;
    const std::optional<qint64> numero = CabeceraEstacion::Numero(pesada.preparacion);
    // The header is read once per run, and written only for a piece that passed
    // every other check.
    if (conPieza && !(numero && *numero == abierta)) {
        c.pesada = ValidarNueva(pesada);
        if (!c.pesada.avisos.empty() || c.pesada.lecturaFallida)
            return c;
        c.cabecera = CabeceraEstacion(m_db, m_ajustes.usuario, m_ajustes.estacion, m_ajustes.fechaServidor)
                         .ExigirAbierta(pesada.preparacion);
        if (c.cabecera)
            return c;
        abierta = *numero;
    }
    c.pesada = Registrar(pesada);
    return c;
}

RegistroPesada::Resultado RegistroPesada::CorregirPeso(const LineaMostrada& linea, qint64 preparacion,
                                                       const QString& pesoTexto, const Rechazo& empacada,
                                                       std::optional<qint64> bultos)
{
    Resultado r;
    r.pesoTexto = pesoTexto;
    TransaccionGuardada transaccion(m_db);
    if (!transaccion.Iniciar())
        return r.Negar(*RechazoDe(m_db, &transaccion));
    EnviarUsuarioSesion(m_db, m_ajustes.usuario);
    long afectadas = 0;
    SentenciaSQL correccion = SentenciaSQL::Actualizar(m_ajustes.estacion.piezas);
    correccion.numero(QStringLiteral("kg"), Variant(pesoTexto));
    if (bultos)
        correccion.numero(QStringLiteral("BULTOS"), Variant(*bultos));
    linea.Condiciones(correccion, preparacion);
    m_db.EjecutaConsultaSQL(correccion.donde(MarcasStock::Libre(MarcasStock::Tabla::Salida)).sql(m_db), &afectadas);
    if (const std::optional<Rechazo> no = RechazoDe(m_db, &transaccion))
        return r.Negar(*no);
    // The packing station took the piece since the grid was loaded, or the row
    // is no longer the one the line shows.
    if (afectadas < 1) {
        transaccion.Deshacer();
        r.Negar(linea.PorQueNo(m_db, m_ajustes.estacion, preparacion, empacada));
        return r;
    }
    transaccion.Confirmar();
    if (const std::optional<Rechazo> no = RechazoDe(m_db, &transaccion))
        return r.Negar(*no);
    r.id = linea.id;
    return r;
}
